// tabgrif's "Export u XLS" of the marked columns into radnidir, on a small disk of its own
// against a database of its own: onto a full disk, with and without last month's workbook in
// place, the user is told once, in Croatian (no box of the office application before it), and
// the earlier workbook stays as it was; with room again the workbook is replaced and holds the
// rows.

#include "generator/catalog_files.h"
#include "generator/settings.h"
#include "generator/spreadsheet_export.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/ui/window.h"
#include "services/datamodel/schema_script.h"
#include "services/office/window_ole_host.h"
#include "tests/runtime/ui/ui_test_support.h"
#include "tests/support/small_disk.h"
#include "tests/support/test_database.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace uitest {
namespace {

using testsupport::SmallDisk;

std::string firstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

std::set<std::string> filesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class TabgrifExportTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        if (!TestDatabase::available()) {
            GTEST_SKIP() << "no database server in the environment";
        }
        ASSERT_TRUE(db.ok());
        ASSERT_TRUE(db.execute("USE `" + db.name() + "`"));
        // The result table of the export and the counties, as the base script makes them.
        for (const auto& statement : osnovnaBazaStatements()) {
            if (statement.starts_with("CREATE TABLE `qxreport`") ||
                statement.starts_with("CREATE TABLE `zupanije`")) {
                ASSERT_TRUE(db.execute(statement)) << statement;
            }
        }
        ASSERT_TRUE(db.execute(
            rt::utf8ToCp1250("INSERT INTO zupanije VALUES (1, 'Zagrebačka'), (2, 'Krapinska')")));
        previous = std::filesystem::current_path();
        vomar::office::showAutomationErrorsInMessageBoxes();
    }
    void TearDown() override {
        rt::automation::OleContainer::setErrorReporter({});
        UiTest::TearDown();
        if (!previous.empty()) {
            std::filesystem::current_path(previous);
        }
    }

    // The catalogue of the current folder with the two columns of zupanije marked.
    static void markColumns() {
        generator::POLJA.close();
        generator::POLJA.create();
        ASSERT_TRUE(generator::POLJA.open());
        for (const char* name : {"sifrazupanije", "naziv"}) {
            generator::POLJA.clear();
            generator::POLJA->OZN = 1;
            generator::POLJA->TABLICA = "zupanije";
            generator::POLJA->NAZIVPOLJA = name;
            generator::POLJA->POLJE = name;
            ASSERT_TRUE(generator::POLJA.add());
        }
        generator::POLJA.close();
        ASSERT_TRUE(generator::POLJA.open());
        int marked = 0;
        generator::POLJA.set();
        while (generator::POLJA.next()) {
            marked += generator::POLJA->OZN;
        }
        generator::POLJA.close();
        ASSERT_EQ(marked, 2);
    }

    // Opens a window with the office control and a button that exports, as the schema browser
    // does, with the catalogue open on its thread as the tool's frame has it.
    rt::ui::WindowId openExportWindow() {
        start([this] {
            generator::GLO_TABELA = "zupanije";
            generator::ReportOwner = db.owner();
            EXPECT_TRUE(generator::POLJA.open()) << rt::errorText();
            rt::ui::Window w("Izvoz", {0, 0, 200, 100});
            auto& ole = w.ole("?Ole");
            auto& go = w.button("&Izvezi");
            while (auto event = w.nextEvent()) {
                if (event->kind == rt::ui::EventKind::Accepted && event->control == go.id()) {
                    generator::exportMarkedColumns(w, ole.id(), "ORDER BY 1");
                }
            }
            generator::POLJA.close();
        });
        return window("Izvoz");
    }

    // Presses the export button and answers the one message it shows: its caption and text.
    std::string exportAndAnswer(rt::ui::WindowId w) {
        ui->press(w, control(w, "Izvezi"));
        idle();
        const auto requests = ui->requests();
        EXPECT_EQ(requests.size(), 1u) << ui->describe();
        std::string text;
        if (!requests.empty()) {
            if (const auto* box = std::get_if<rt::ui::MessageBoxSpec>(&requests.front().spec)) {
                text = rt::cp1250ToUtf8(box->caption + "|" + box->text);
            }
            ui->answerMessage("OK");
            idle();
        }
        return text;
    }

    TestDatabase db;
    std::filesystem::path previous;
};

TEST_F(TabgrifExportTest, OntoAFullDiskOneCroatianMessageAndTheEarlierWorkbookStays) {
    const std::filesystem::path mountPoint =
        std::filesystem::temp_directory_path() / ("tabgrif-disk-" + db.name());
    SmallDisk disk(mountPoint);
    if (!disk.mounted()) {
        GTEST_SKIP() << "no tmpfs can be mounted here";
    }
    std::filesystem::current_path(disk.folder());
    markColumns();
    const std::filesystem::path folder = disk.folder() / "radnidir";
    std::filesystem::create_directories(folder);
    const std::filesystem::path workbook = folder / "zupanije.xlsx";
    const rt::ui::WindowId w = openExportWindow();
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "with last month's workbook" : "without an earlier workbook");
        std::filesystem::remove(workbook);
        if (earlier) {
            std::ofstream(workbook) << "prošlog mjeseca";
        }
        disk.fill();
        const std::string text = exportAndAnswer(w);
        EXPECT_EQ(text.rfind("Pogreška|Export u XLS nije moguć: datoteka ", 0), 0u) << text;
        EXPECT_NE(text.find("nema dovoljno mjesta"), std::string::npos) << text;
        EXPECT_EQ(text.find("ostala je kakva je bila") != std::string::npos, earlier) << text;
        EXPECT_EQ(text.find("OLE"), std::string::npos) << text;
        EXPECT_EQ(filesIn(folder),
                  earlier ? std::set<std::string>{"zupanije.xlsx"} : std::set<std::string>{});
        if (earlier) {
            EXPECT_EQ(firstLine(workbook), "prošlog mjeseca");
        }
        std::filesystem::remove(disk.folder() / "punjenje");
    }
    // Room again: the earlier workbook is replaced by the export.
    const std::string text = exportAndAnswer(w);
    EXPECT_NE(text.find("Export u XLS: 2 redova tablice zupanije spremljeno je u datoteku|"),
              std::string::npos)
        << text;
    EXPECT_EQ(filesIn(folder), std::set<std::string>{"zupanije.xlsx"});
    EXPECT_NE(firstLine(workbook), "prošlog mjeseca");
    ui->close(w);
    idle();
    std::filesystem::current_path(previous);
}

} // namespace
} // namespace uitest
