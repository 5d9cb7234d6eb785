// The data view on the headless backend, over rows of QXPODACI and the local layout file in a
// folder of its own: the layout lookup of long keys, folding, the spreadsheet export through
// its button (read back with openpyxl), and the method that prints nothing.

#include "python_reader.h"
#include "reports/view/data_view.h"
#include "reports/view/report_rows.h"
#include "tests/runtime/ui/ui_test_support.h"

#include <QTemporaryDir>
#include <filesystem>

namespace {

using automation_test::lines;
using automation_test::runPython;

class DataViewTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder.path().toStdString());
        reports::fillReportRows({{"  Zagreb", "  =1+1"}, {"  Split", "  7"}});
    }
    void TearDown() override {
        UiTest::TearDown();
        std::filesystem::current_path(previous);
    }

    // Opens the data view on a thread of its own; `messages` new-layout messages are answered.
    rt::ui::WindowId open(std::string key, int metoda = 0, int messages = 0) {
        start([key, metoda] { PRIKAZPODATAKA(key, metoda); });
        for (int i = 0; i < messages; ++i) {
            idle();
            EXPECT_TRUE(ui->findMessage(cp("Pogreška kod podešavanje ispisa")).has_value())
                << ui->describe();
            ui->answerMessage("OK");
        }
        idle();
        EXPECT_FALSE(ui->findMessage(cp("Pogreška")).has_value()) << ui->describe();
        return window("Naziv Raporta:");
    }

    void closeView(rt::ui::WindowId view) {
        ui->press(view, control(view, "?BUTTON1:7"));
        idle();
        EXPECT_FALSE(isOpen("Naziv Raporta:"));
    }

    QTemporaryDir folder;
    std::filesystem::path previous;
};

TEST_F(DataViewTest, KeysEqualInTheirFirst35CharactersShareOneLayout) {
    const std::string key(35, 'K');
    closeView(open(key + "_prvi", 0, 1));  // the master is made
    closeView(open(key + "_drugi", 0, 1)); // the working copy of the same 35 characters
    closeView(open(key));                  // found: no message
}

TEST_F(DataViewTest, OpensFoldedAndTheSmallButtonUnfoldsAndFoldsIt) {
    const auto view = open("Solvara_TEST", 0, 1);
    EXPECT_EQ(ui->windowProps(view).rect.height, 42);
    ui->press(view, control(view, "?BUTTON1"));
    idle();
    EXPECT_EQ(ui->windowProps(view).rect.height, 330);
    EXPECT_EQ(ui->windowProps(view).rect.width, 290);
    ui->press(view, control(view, "?BUTTON1"));
    idle();
    EXPECT_EQ(ui->windowProps(view).rect.height, 42);
    EXPECT_EQ(shown(view, "?L:BROJSLOGOVA"), "     2"); // six digits
    closeView(view);
}

TEST_F(DataViewTest, SpreadsheetButtonWritesTheRowsAsTextOrNumber) {
    const auto view = open("Solvara_TEST", 0, 1);
    ui->press(view, control(view, "?BUTTON1:4"));
    idle();
    const std::string file = (std::filesystem::current_path() / "tmp.xls").string();
    ASSERT_TRUE(std::filesystem::exists(file)) << ui->describe();
    std::filesystem::copy_file(file, file + ".xlsx");
    const auto read = runPython(R"(
import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).active
for ref in ("A1", "A7", "B7", "C7", "A8", "C8"):
    print(ref, repr(sheet[ref].value))
)",
                                {file + ".xlsx"});
    ASSERT_EQ(read.exitCode, 0) << read.errors;
    EXPECT_EQ(lines(read.output),
              (std::vector<std::string>{"A1 'Solvara_TEST'", "A7 1", "B7 '  Zagreb'", "C7 '  =1+1'",
                                        "A8 2", "C8 7"}));
    closeView(view);
}

TEST_F(DataViewTest, MethodTenPrintsNothingAndThePrintButtonStillCloses) {
    const auto view = open("Solvara_TEST", 10, 1);
    ui->press(view, control(view, "?BUTTON1:5"));
    idle();
    EXPECT_TRUE(isOpen("Naziv Raporta:"));
    EXPECT_FALSE(isOpen("Generating Report"));
    ui->press(view, control(view, "?BUTTON1:2"));
    idle();
    EXPECT_FALSE(isOpen("Naziv Raporta:"));
}

TEST_F(DataViewTest, MethodOneFillsTheListAtTheFirstSort) {
    const auto view = open("Solvara_TEST", 1, 1);
    EXPECT_EQ(ui->rowTexts(view, control(view, "?LIST1")).size(), 0u);
    ui->press(view, control(view, "?BUTTON10:2"));
    idle();
    const auto rows = ui->rowTexts(view, control(view, "?LIST1"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].substr(0, 10), "1|  Zagreb"); // descending text: Zagreb before Split
    closeView(view);
}

} // namespace
