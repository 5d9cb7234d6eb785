// CHECKOPEN: a file that opens, a missing file created, an older layout converted in the same
// call, damaged keys rebuilt after the question, and the failures that end the program.

#include "native_fixtures.h"
#include "procedure_runner.h"
#include "runtime/core/error.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/layouts/check_open.h"
#include "temporary_folder.h"

#include <gtest/gtest.h>
#include <iostream>
#include <sqlite3.h>

namespace {

using namespace services_test;
using Rows = std::vector<std::vector<std::string>>;

// Each test gets a temporary current folder of its own for table files and the version file. It
// also gets a ProcedureRunner that runs the code as a procedure and answers with the boxes it
// showed.
class CheckOpenTest : public ::testing::Test {
protected:
    // Closing every table opened on this thread keeps an open file from carrying over into the
    // next test.
    void TearDown() override { rt::data::TableBase::closeAllOnThisThread(); }

    TemporaryCurrentFolder folder;
    ProcedureRunner runner;
};

TEST_F(CheckOpenTest, AFileAlreadyOpenIsNoError) {
    writeCurrentFile(ETIKOOR, {});
    bool open = false;
    const auto boxes = runner.run([&] {
        CHECKOPEN(ETIKOOR, 1);
        // The second call finds the file already open and must show no box.
        CHECKOPEN(ETIKOOR, 1);
        open = ETIKOOR.isOpen();
    });
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(open);
}

TEST_F(CheckOpenTest, AMissingFileUnknownToTheVersionFileIsCreatedByTheUpgrade) {
    bool open = false;
    const auto boxes = runner.run([&] {
        CHECKOPEN(ETIKOOR, 0); // created whatever the create argument
        open = ETIKOOR.isOpen();
    });
    EXPECT_TRUE(open);
    EXPECT_TRUE(boxes.empty()) << boxes.front().text; // a new file has nothing to convert
}

TEST_F(CheckOpenTest, AMissingFileKnownToTheVersionFileIsCreatedWhenAllowed) {
    // With a version row, ETIKOOR is a known file, so the create argument 1 decides whether the
    // missing file may be made.
    addVersionRow("ETIKOOR", "ETIKOOR", 1);
    bool open = false;
    const auto boxes = runner.run([&] {
        CHECKOPEN(ETIKOOR, 1);
        open = ETIKOOR.isOpen();
    });
    EXPECT_TRUE(open);
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;
}

TEST_F(CheckOpenTest, AnOlderLayoutIsConvertedAndOpenedInTheSameCall) {
    // The file is written in layout 1 under the file name KORDINAT. Its second row leaves
    // KDO:XPOMAK out.
    writeOlderFile(kordinatedopisnicaDeclaration(), "KORDINATEDOPISNICA", 1, "KORDINAT",
                   {{{"KDO:ID", "1"}, {"KDO:OPIS", "Vodoravno"}, {"KDO:XPOMAK", "12.50"}},
                    {{"KDO:ID", "2"}, {"KDO:OPIS", "Okomito"}}});
    Rows rows;
    const auto boxes = runner.run([&] {
        CHECKOPEN(KORDINATEDOPISNICA, 1);
        rows = rowsOf(KORDINATEDOPISNICA, {"KDO:ID", "KDO:OPIS", "KDO:XPOMAK", "KDO:NAPOMENA"});
    });
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;
    // Converted rows keep their values. A field absent in the older row reads as 0.00, and the
    // field new to the layout, KDO:NAPOMENA, reads as empty.
    EXPECT_EQ(rows, (Rows{{"1", "Vodoravno", "12.50", ""}, {"2", "Okomito", "0.00", ""}}));
    // After conversion the version row records layout 2 with the file name unchanged.
    EXPECT_EQ(versionRows(), (std::vector<VersionRow>{{"KORDINATEDOPISNICA", "KORDINAT", 2}}));
}

TEST_F(CheckOpenTest, DamagedKeysAreRebuiltWhenTheUserAgrees) {
    writeCurrentFile(ETIKOOR, {{{"ETK:SIFRA", "3"}, {"ETK:OPIS", "Avery"}}});
    {
        // Drops an index that has stored SQL (indexes SQLite makes itself have none), so the file
        // opens with a damaged key.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open("ETIKOOR.db", &db), SQLITE_OK);
        char* names = nullptr;
        std::string index;
        sqlite3_exec(
            db, "select name from sqlite_master where type = 'index' and sql is not null",
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) = values[0];
                return 0;
            },
            &index, &names);
        ASSERT_FALSE(index.empty());
        ASSERT_EQ(
            sqlite3_exec(db, ("drop index \"" + index + "\"").c_str(), nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }
    Rows rows;
    const auto boxes = runner.run(
        [&] {
            CHECKOPEN(ETIKOOR, 1);
            ETIKOOR.clear();
            ETIKOOR->SIFRA = rt::Decimal(3);
            // This get succeeds only if the rebuilt key finds the row with SIFRA 3.
            if (ETIKOOR.get(ETK_KSIFRA)) {
                rows.push_back({ETIKOOR->OPIS.clipped()});
            }
        },
        always("Yes"));
    // The rebuild question is the only box, and always("Yes") agrees to it.
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(utf8(boxes[0].text),
              "ETIKOOR Kljuć datoteke je neispravan. Dali želite da se kreira novi kljuć?");
    EXPECT_EQ(rows, (Rows{{"Avery"}}));
}

// Prints each box's text where the death test can read it, and takes the default answer.
std::string printed(const ShownBox& box) {
    // The brackets let the death tests' patterns anchor on where a box's text starts and ends.
    std::cerr << "[" << box.text << "]" << std::endl;
    return {};
}

using CheckOpenDeathTest = CheckOpenTest;

TEST_F(CheckOpenDeathTest, AKnownMissingFileThatMayNotBeCreatedEndsWithMessageFour) {
    // The threadsafe style starts the test binary afresh for the child instead of forking a
    // process that has threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    addVersionRow("ETIKOOR", "ETIKOOR", 1);
    // The child's boxes reach stderr through printed, which the pattern is matched against. The
    // program ends with exit code 0 even after this failure.
    EXPECT_EXIT(
        {
            ProcedureRunner child;
            child.run([] { CHECKOPEN(ETIKOOR, 0); }, printed);
        },
        ::testing::ExitedWithCode(0), "File Not Found \\(2\\).*kod kreiranja ETIKOOR");
}

TEST_F(CheckOpenDeathTest, AKnownMissingFileWithCreationOmittedEndsWithDiskError) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    addVersionRow("ETIKOOR", "ETIKOOR", 1);
    EXPECT_EXIT(
        {
            ProcedureRunner child;
            child.run([] { CHECKOPEN(ETIKOOR); }, printed);
        },
        ::testing::ExitedWithCode(0), "Datoteku: \\(ETIKOOR\\) ne mogu otvoriti.*Disk Error");
}

} // namespace

namespace {

TEST_F(CheckOpenDeathTest, AServerThatCannotBeReachedIsSaidOnceAndEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // K_QXSELECT names a data source that does not exist, so the connection cannot be made.
    K_QXSELECT = "no_such_data_source,user,password,database=vomar";
    EXPECT_EXIT(
        {
            ProcedureRunner child;
            child.run([] { CHECKOPEN(QXSELECT, 1); }, printed);
        },
        ::testing::ExitedWithCode(0),
        "^\\[Nema veze s bazom podataka!\\|[^\n]*Data source name not found[^\n]*\\]\n$");
}

} // namespace
