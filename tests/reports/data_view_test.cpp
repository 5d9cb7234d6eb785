// The data view on the headless backend, over rows of QXPODACI and the local layout file in a
// folder of its own: the layout lookup of long keys, folding, the spreadsheet export through
// its button (read back with openpyxl) with and without an office program to open it, exports
// onto a full disk and a read-only one (the view says why and keeps answering), the document's
// page header, and the method that prints nothing.

#include "python_reader.h"
#include "reports/view/data_view.h"
#include "reports/view/default_layouts.h"
#include "reports/view/report_rows.h"
#include "runtime/core/date.h"
#include "services/datamodel/datamodel_files.h"
#include "tests/runtime/ui/ui_test_support.h"
#include "tests/support/small_disk.h"

#include <QTemporaryDir>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <tuple>

namespace {

using automation_test::lines;
using automation_test::runPython;
using testsupport::SmallDisk;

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
    // The title names the list's file, not the folder it stands in.
    EXPECT_EQ(ui->windowProps(view).caption, "Naziv Raporta: Solvara_TEST.XLS");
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

// The search path of programs for as long as it lives: only `folder`, where the office program
// is looked for (no office program named by the environment).
class SearchPath {
public:
    explicit SearchPath(const std::filesystem::path& folder) {
        if (const char* path = std::getenv("PATH")) {
            previous_ = path;
        }
        if (const char* office = std::getenv("VOMAR_OFFICE_PROGRAM")) {
            office_ = office;
        }
        ::setenv("PATH", folder.c_str(), 1);
        ::unsetenv("VOMAR_OFFICE_PROGRAM");
    }
    ~SearchPath() {
        ::setenv("PATH", previous_.c_str(), 1);
        if (office_) {
            ::setenv("VOMAR_OFFICE_PROGRAM", office_->c_str(), 1);
        }
    }
    SearchPath(const SearchPath&) = delete;
    SearchPath& operator=(const SearchPath&) = delete;

private:
    std::string previous_;
    std::optional<std::string> office_;
};

// A folder of programs holding an office program that opens nothing (or no program at all).
std::filesystem::path programFolder(bool withOfficeProgram) {
    const auto folder = std::filesystem::current_path() /
                        (withOfficeProgram ? "programi-s-uredskim" : "programi-bez-uredskog");
    std::filesystem::create_directories(folder);
    if (withOfficeProgram) {
        const auto program = folder / "xdg-open";
        std::ofstream(program) << "#!/bin/sh\nexit 0\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }
    return folder;
}

// The shipped layout of the view's key: a running number, a place, an amount and a date.
void installTestLayout() {
    using reports::ColumnKind;
    ASSERT_EQ(reports::installLayouts({{"Solvara_TEST",
                                        {{"Rb.", 5, ColumnKind::Number},
                                         {"Mjesto", 20},
                                         {"Iznos", 8, ColumnKind::Number},
                                         {"Datum", 10, ColumnKind::Date}}}}),
              1);
}

std::vector<std::string> readExport(const std::string& file) {
    const auto read = runPython(R"(
import sys, datetime, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).active
for ref in ("A1", "A6", "B6", "C6", "D6", "A7", "B7", "C7", "D7", "A8", "B8", "C8", "D8"):
    value = sheet[ref].value
    if isinstance(value, datetime.datetime):
        value = value.date().isoformat() + " " + sheet[ref].number_format
    print(ref, repr(value))
)",
                                {file});
    EXPECT_EQ(read.exitCode, 0) << read.errors;
    return lines(read.output);
}

TEST_F(DataViewTest, SpreadsheetButtonWritesTheWorkbookOfTheKeyAndSaysWhereItIsWhenNothingOpensIt) {
    installTestLayout();
    reports::fillReportRows(
        {{"  Zagreb", "  12.50", "  " + std::to_string(rt::dayNumberOf(2024, 10, 15))},
         {"  Split", "  7", "  0"}});
    const auto view = open("Solvara_TEST");
    const std::string file = (std::filesystem::current_path() / "Solvara_TEST.xlsx").string();
    {
        SearchPath noOfficeProgram(programFolder(false));
        ui->press(view, control(view, "?BUTTON1:4"));
        idle();
        const auto told = ui->findMessage(cp("Tablica je spremljena u datoteku:"));
        ASSERT_TRUE(told.has_value()) << ui->describe();
        const std::string text = std::get<rt::ui::MessageBoxSpec>(told->spec).text;
        EXPECT_EQ(std::get<rt::ui::MessageBoxSpec>(told->spec).icon, rt::ui::Icon::Information);
        EXPECT_NE(text.find("|" + file + "|"), std::string::npos) << text;
        EXPECT_NE(text.find(cp("nema programa")), std::string::npos) << text;
        ui->answerMessage("OK");
        idle();
    }
    ASSERT_TRUE(std::filesystem::exists(file)) << ui->describe();
    EXPECT_FALSE(std::filesystem::exists("tmp.xls"));
    EXPECT_EQ(readExport(file), (std::vector<std::string>{
                                    "A1 'Solvara_TEST'",
                                    "A6 'Rb.'",
                                    "B6 'Mjesto'",
                                    "C6 'Iznos'",
                                    "D6 'Datum'",
                                    "A7 1",
                                    "B7 'Zagreb'",
                                    "C7 12.5",
                                    "D7 '2024-10-15 dd.mm.yyyy'",
                                    "A8 2",
                                    "B8 'Split'",
                                    "C8 7",
                                    "D8 None",
                                }));
    closeView(view);
}

TEST_F(DataViewTest, AnExportThatAnOfficeProgramOpensSaysNothing) {
    installTestLayout();
    const auto view = open("Solvara_TEST");
    {
        SearchPath withOfficeProgram(programFolder(true));
        ui->press(view, control(view, "?BUTTON1:4"));
        idle();
        ui->press(view, control(view, "?BUTTON1:9"));
        idle();
        EXPECT_FALSE(ui->findMessage(cp("spremljen")).has_value()) << ui->describe();
    }
    EXPECT_TRUE(std::filesystem::exists("Solvara_TEST.xlsx"));
    EXPECT_TRUE(std::filesystem::exists("Solvara_TEST.docx"));
    closeView(view);
}

// The current folder for as long as it lives.
class InFolder {
public:
    explicit InFolder(const std::filesystem::path& folder)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(previous_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path previous_;
};

// The files of a folder (a file the export began and left would show here).
std::vector<std::string> filesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class DataViewOnSmallDiskTest : public DataViewTest {
protected:
    // Presses the export button `button` (with an office program that opens nothing) and
    // answers the message that says the file was not saved; the message's text.
    std::string exportRefused(rt::ui::WindowId view, std::string_view button,
                              std::string_view said) {
        SearchPath withOfficeProgram(programs);
        ui->press(view, control(view, button));
        idle();
        const auto told = ui->findMessage(cp(said));
        EXPECT_TRUE(told.has_value()) << ui->describe();
        if (!told) {
            return {};
        }
        const auto& box = std::get<rt::ui::MessageBoxSpec>(told->spec);
        EXPECT_EQ(box.icon, rt::ui::Icon::Exclamation);
        ui->answerMessage("OK");
        idle();
        return rt::cp1250ToUtf8(box.text);
    }

    // The view still answers: a sort fills its list again, and it closes.
    void stillAnswers(rt::ui::WindowId view) {
        ASSERT_TRUE(isOpen("Naziv Raporta:"));
        ui->press(view, control(view, "?BUTTON10:2"));
        idle();
        EXPECT_EQ(ui->rowTexts(view, control(view, "?LIST1")).size(), 2u);
        EXPECT_EQ(shown(view, "?L:BROJSLOGOVA"), "     2");
        closeView(view);
    }

    void SetUp() override {
        DataViewTest::SetUp();
        // Made outside the small disk, which holds nothing but what the test puts there.
        programs = programFolder(true);
    }

    std::filesystem::path programs;
};

// The first line of a file.
std::string firstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// Both exports onto a full disk, without an earlier file and with last month's in its place:
// each says why it did not save, an earlier file stays as it was (and the message says so),
// and nothing the export began is left on the disk. With room again, each export replaces the
// earlier file, and nothing else is left there either.
TEST_F(DataViewOnSmallDiskTest, AnExportOntoAFullDiskSaysWhyAndKeepsTheEarlierFile) {
    installTestLayout();
    SmallDisk disk(std::filesystem::current_path() / "disk");
    if (!disk.mounted()) {
        GTEST_SKIP() << "no tmpfs can be mounted here";
    }
    // The page header's organisation comes from the list's header, not from a file of the
    // current folder.
    QXIPIS.NAZIV = "Udruga";
    const auto view = open("Solvara_TEST");
    struct Case {
        const char* button;
        const char* refused;
        const char* file;
    };
    const Case exports[] = {
        {"?BUTTON1:4", "Tablica nije spremljena u datoteku:|", "Solvara_TEST.xlsx"},
        {"?BUTTON1:9", "Dokument nije spremljen u datoteku:|", "Solvara_TEST.docx"},
    };
    const std::string kept = "Dosadašnja datoteka tog imena ostala je kakva je bila.";
    {
        InFolder onTheDisk(disk.folder());
        for (const bool earlier : {false, true}) {
            SCOPED_TRACE(earlier ? "with last month's file" : "without an earlier file");
            std::filesystem::remove(disk.folder() / "punjenje");
            for (const Case& c : exports) {
                std::filesystem::remove(disk.folder() / c.file);
                if (earlier) {
                    std::ofstream(disk.folder() / c.file) << "prošlog mjeseca";
                }
            }
            disk.fill();
            std::vector<std::string> expectedFiles{"punjenje"};
            for (const Case& c : exports) {
                SCOPED_TRACE(c.file);
                const std::string text = exportRefused(view, c.button, c.refused);
                EXPECT_NE(text.find((disk.folder() / c.file).string() + "|"), std::string::npos)
                    << text;
                EXPECT_NE(text.find("nema dovoljno mjesta"), std::string::npos) << text;
                EXPECT_EQ(text.find(kept) != std::string::npos, earlier) << text;
                if (earlier) {
                    EXPECT_EQ(firstLine(disk.folder() / c.file), "prošlog mjeseca");
                    expectedFiles.push_back(c.file);
                }
            }
            std::sort(expectedFiles.begin(), expectedFiles.end());
            EXPECT_EQ(filesIn(disk.folder()), expectedFiles);
        }
        // Room again: the earlier files are replaced by the exports.
        std::filesystem::remove(disk.folder() / "punjenje");
        SearchPath withOfficeProgram(programs);
        for (const Case& c : exports) {
            ui->press(view, control(view, c.button));
            idle();
            EXPECT_FALSE(ui->findMessage(cp("spremljen")).has_value()) << ui->describe();
            EXPECT_NE(firstLine(disk.folder() / c.file), "prošlog mjeseca");
        }
        EXPECT_EQ(filesIn(disk.folder()),
                  (std::vector<std::string>{"Solvara_TEST.docx", "Solvara_TEST.xlsx"}));
        EXPECT_EQ(readExport((disk.folder() / "Solvara_TEST.xlsx").string()).at(0),
                  "A1 'Solvara_TEST'");
    }
    QXIPIS.NAZIV = "";
    stillAnswers(view);
}

TEST_F(DataViewOnSmallDiskTest, AnEarlierExportThatCannotBeReplacedIsNotToldAsSaved) {
    installTestLayout();
    SmallDisk disk(std::filesystem::current_path() / "disk");
    if (!disk.mounted()) {
        GTEST_SKIP() << "no tmpfs can be mounted here";
    }
    std::ofstream(disk.folder() / "Solvara_TEST.xlsx") << "starija tablica";
    ASSERT_TRUE(disk.makeReadOnly()) << std::strerror(errno);
    QXIPIS.NAZIV = "Udruga";
    const auto view = open("Solvara_TEST");
    {
        InFolder onTheDisk(disk.folder());
        std::string text =
            exportRefused(view, "?BUTTON1:4", "Tablica nije spremljena u datoteku:|");
        EXPECT_NE(text.find((disk.folder() / "Solvara_TEST.xlsx").string() + "|"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("samo za čitanje"), std::string::npos) << text;
        EXPECT_NE(text.find("ostala je kakva je bila"), std::string::npos) << text;
        text = exportRefused(view, "?BUTTON1:9", "Dokument nije spremljen u datoteku:|");
        EXPECT_NE(text.find("samo za čitanje"), std::string::npos) << text;
        EXPECT_EQ(firstLine(disk.folder() / "Solvara_TEST.xlsx"), "starija tablica");
    }
    QXIPIS.NAZIV = "";
    stillAnswers(view);
}

// The document is headed by the organisation that the list's page header names, though no
// report has been printed yet (the organisation's file is empty).
TEST_F(DataViewTest, TheDocumentIsHeadedByTheOrganisationBeforeAnyPrint) {
    installTestLayout();
    QXIPIS.NAZIV = cp("Društvo Crvenog križa Čakovec");
    const auto view = open("Solvara_TEST");
    {
        SearchPath withOfficeProgram(programFolder(true));
        ui->press(view, control(view, "?BUTTON1:9"));
        idle();
        EXPECT_FALSE(ui->findMessage(cp("spremljen")).has_value()) << ui->describe();
    }
    closeView(view);
    QXIPIS.NAZIV = "";
    const auto read = runPython(R"(
import sys, docx
print(docx.Document(sys.argv[1]).sections[0].header.paragraphs[0].text)
)",
                                {"Solvara_TEST.docx"});
    EXPECT_EQ(read.exitCode, 0) << read.errors;
    EXPECT_EQ(lines(read.output), std::vector<std::string>{"Društvo Crvenog križa Čakovec"});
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
