// The imports and exports of the system, through the office classes, against our servers:
// reading a list of donations from a spreadsheet, exporting report rows to a spreadsheet
// (with and without a template) and to a word-processor document.

#include "biff8_writer.h"
#include "python_reader.h"
#include "runtime/automation/cell_address.h"
#include "runtime/automation/cell_format.h"
#include "runtime/core/cp1250.h"
#include "services/office/msexcel_class.h"
#include "services/office/msword_class.h"
#include "support/cp.h"
#include "test_servers.h"

#include <gtest/gtest.h>

namespace {

using automation_test::lines;
using automation_test::runPython;
using automation_test::TempFolder;
using vomar::office::MSEXCELCLASS;
using vomar::office::MSWORDCLASS;

// Control numbers of the two OLE containers each test window holds; INIT gets the matching one, so
// the spreadsheet class and the word-processor class each drive their own container.
constexpr std::int32_t excelControl = 3;
constexpr std::int32_t wordControl = 4;

// Fixture: a window with both containers over a recording registry, plus every automation error
// text reported while it lives. servers is declared before window, so the registry exists when
// window is built from it.
struct OfficeWindow {
    automation_test::RecordingRegistry servers;
    automation_test::TestWindow window{servers.registry};
    std::vector<std::string> reported;

    OfficeWindow() {
        window.addContainer(excelControl);
        window.addContainer(wordControl);
        // The reporter lambda holds this, so the destructor must clear it again; otherwise a later
        // error would push into the vector of a destroyed fixture.
        rt::automation::OleContainer::setErrorReporter(
            [this](const std::string& message) { reported.push_back(message); });
    }
    ~OfficeWindow() { rt::automation::OleContainer::setErrorReporter(nullptr); }
};

// Turns a clipped CP1250 text from the office classes into UTF-8, so expectations can be written
// as plain literals such as "Čop".
std::string utf8(const rt::String<255>& text) {
    return rt::cp1250ToUtf8(rt::clip(text.view()));
}

TEST(OfficeFlows, ImportReadsCellsOfASpreadsheetAsShown) {
    TempFolder folder;
    const auto list = folder / "Davanja.xls";
    using automation_test::XlsCell;
    // XlsCell takes row, then column, then value, so {12, 2, ...} lands in B12. The date cell
    // holds a serial number with the extra flag set and reads back as the text 01.01.1990.
    automation_test::writeBiff8(
        list,
        {{"List1",
          {XlsCell{12, 2, std::string("15.10.2024")}, XlsCell{12, 3, std::string("0101990330001")},
           XlsCell{12, 4, std::string("Čop")}, XlsCell{12, 5, std::string("Đurđa")},
           XlsCell{12, 6, rt::automation::serialFromDate(1990, 1, 1), true}, XlsCell{12, 8, 37.0},
           XlsCell{12, 9, std::string("AB")}, XlsCell{12, 10, std::string("-")}}}});

    OfficeWindow office;
    MSEXCELCLASS excel;
    excel.INIT(&office.window, excelControl, 1, 1, 1);
    if (!excel.ISRUNNING()) {
        excel.START();
    }
    excel.ACTIVATE();
    excel.OPENFILE(cp(list.string()));
    excel.SELECTSHEET(1);
    EXPECT_EQ(utf8(excel.READ("B12")), "15.10.2024");
    EXPECT_EQ(utf8(excel.READ("C12")), "0101990330001");
    EXPECT_EQ(utf8(excel.READ("D12")), "Čop");
    EXPECT_EQ(utf8(excel.READ("E12")), "Đurđa");
    EXPECT_EQ(utf8(excel.READ("F12")), "01.01.1990");
    EXPECT_EQ(utf8(excel.READ("H12")), "37");
    EXPECT_EQ(utf8(excel.READ("I12")) + utf8(excel.READ("J12")), "AB-");
    // K12 and H13 were never written, so both reads answer empty text; READ(13, 8) shows that READ
    // also takes row and column numbers.
    EXPECT_EQ(utf8(excel.READ("K12")), "");
    EXPECT_EQ(utf8(excel.READ(13, 8)), "");
    EXPECT_EQ(rt::clip(excel.OBJECT.view()), "-1");
    EXPECT_TRUE(office.reported.empty());
}

// A block of cells read at once answers each cell as a read of that cell alone does: texts,
// numbers, dates and empty cells, a long text cut and the blanks at a text's end left off.
TEST(OfficeFlows, ABlockReadAnswersEachCellAsAReadOfItAlone) {
    TempFolder folder;
    const auto list = folder / "Davanja.xls";
    using automation_test::XlsCell;
    automation_test::writeBiff8(
        list, {{"List1",
                {XlsCell{12, 2, std::string("15.10.2024")}, XlsCell{12, 4, std::string("Čop")},
                 XlsCell{12, 6, rt::automation::serialFromDate(1990, 1, 1), true},
                 XlsCell{12, 8, 37.0}, XlsCell{13, 3, 2.5}, XlsCell{13, 9, std::string("AB")}}}});
    OfficeWindow office;
    MSEXCELCLASS excel;
    excel.INIT(&office.window, excelControl, 1, 1, 1);
    excel.START();
    excel.OPENFILE(cp(list.string()));
    excel.SELECTSHEET(1);
    // E13 gets 300 characters, more than the 255 a read returns, and G13 gets trailing blanks; the
    // checks below show both trimmed.
    excel.ASSIGN("E13", std::string(300, 'x'));
    excel.ASSIGN("G13", "Ana   ");

    // Rows 12 to 15 (the last two hold nothing), columns B to J, asked for from either corner.
    for (const auto& block : {excel.READBLOCK(12, 2, 15, 10), excel.READBLOCK(15, 10, 12, 2)}) {
        // Either order of corners gives the same block: rows 12..15 are 4 and columns 2..10 are 9,
        // so 36 texts.
        ASSERT_EQ(block.rows, 4);
        ASSERT_EQ(block.columns, 9);
        ASSERT_EQ(block.texts.size(), 36U);
        for (int row = 12; row <= 15; ++row) {
            for (int column = 2; column <= 10; ++column) {
                SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
                // at(row, column) counts from the block's first corner, so at(row - 12, column -
                // 2) and READ(row, column) name the same cell.
                EXPECT_EQ(block.at(row - 12, column - 2), rt::clip(excel.READ(row, column).view()));
            }
        }
        // at(0, 2) is D12, at(0, 4) is F12 and at(0, 6) is H12. at(1, 1) is C13, where 2.5 reads
        // with a decimal comma. at(1, 3) is E13 cut to 255 characters, and at(1, 5) is G13 without
        // its blanks.
        EXPECT_EQ(rt::cp1250ToUtf8(block.at(0, 2)), "Čop");
        EXPECT_EQ(block.at(0, 4), "01.01.1990");
        EXPECT_EQ(block.at(0, 6), "37");
        EXPECT_EQ(block.at(1, 1), "2,5");
        EXPECT_EQ(block.at(1, 3), std::string(255, 'x'));
        EXPECT_EQ(block.at(1, 5), "Ana");
        EXPECT_EQ(block.at(3, 8), "");
    }
    // One cell is a block of one.
    const auto one = excel.READBLOCK(12, 4, 12, 4);
    EXPECT_EQ(one.rows * one.columns, 1);
    EXPECT_EQ(rt::cp1250ToUtf8(one.texts.front()), "Čop");
    EXPECT_TRUE(office.reported.empty());

    // A block reaching past the sheet's last row: the rows inside it read, the rest are "",
    // and the read of the rows outside is refused once.
    excel.ASSIGN(rt::automation::maxSheetRows, 2, "zadnji");
    const auto past =
        excel.READBLOCK(rt::automation::maxSheetRows - 1, 2, rt::automation::maxSheetRows + 1, 3);
    ASSERT_EQ(past.rows, 3);
    ASSERT_EQ(past.columns, 2);
    // Texts run row by row. Rows max-1, max and max+1 across columns B and C give six, and only
    // the third, row max in column B, holds zadnji; the part past the sheet is reported once, not
    // once per cell.
    EXPECT_EQ(past.texts, (std::vector<std::string>{"", "", "zadnji", "", "", ""}));
    EXPECT_EQ(office.reported.size(), 1U);
}

TEST(OfficeFlows, ExportToANewWorkbookWritesTheListCells) {
    TempFolder folder;
    OfficeWindow office;
    MSEXCELCLASS excel;
    excel.INIT(&office.window, excelControl, 1, 1, 1);
    excel.CREATEFILE();
    const std::string temporary = cp((folder / "tmp.xls").string());
    // The new workbook is saved and opened again by name before anything is written to it.
    excel.SAVE(temporary);
    excel.OPENFILE(temporary);
    excel.ASSIGN("A1", "Ispis po akciji");
    excel.ASSIGN("A7", "1");
    excel.ASSIGN("B7", cp("Čop Ćirić"));
    excel.ASSIGN("C7", "15.10.2024");
    excel.ASSIGN("A8", "2");
    excel.ASSIGN("B8", cp("Žana Šimić Đurđa"));
    const auto result = folder / "rezultat.xlsx";
    excel.SAVE(cp(result.string()));
    ASSERT_TRUE(office.reported.empty()) << office.reported.front();

    const auto read = runPython(R"(
import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).active
for ref in ("A1", "A7", "B7", "C7", "A8", "B8", "C8"):
    print(ref, repr(sheet[ref].value))
)",
                                {result.string()});
    ASSERT_EQ(read.exitCode, 0) << read.errors;
    // openpyxl gives 1 and 2 for A7 and A8 although they were assigned as text, while the date
    // text in C7 stays a string. C8 was never written and reads None.
    EXPECT_EQ(
        lines(read.output),
        (std::vector<std::string>{"A1 'Ispis po akciji'", "A7 1", "B7 'Čop Ćirić'",
                                  "C7 '15.10.2024'", "A8 2", "B8 'Žana Šimić Đurđa'", "C8 None"}));
    // Nothing has been shown: the application is visible, but nobody let it go yet.
    EXPECT_TRUE(office.servers.shown->empty());
}

TEST(OfficeFlows, ExportFromATemplateKeepsItsFirstRows) {
    TempFolder folder;
    const auto templateFile = folder / "Podloge" / "Ispis po akciji.XLS";
    std::filesystem::create_directories(templateFile.parent_path());
    {
        // The template is made in its own block, so maker's destructor clears the reporter before
        // office installs its own; the other order would leave office without a hook.
        OfficeWindow maker;
        MSEXCELCLASS excel;
        excel.INIT(&maker.window, excelControl, 1, 1, 0);
        excel.CREATEFILE();
        excel.ASSIGN("A1", cp("Udruga Đakovo"));
        excel.ASSIGN("A6", "Rb.");
        excel.SAVE(cp(templateFile.string()));
    }
    OfficeWindow office;
    MSEXCELCLASS excel;
    excel.INIT(&office.window, excelControl, 1, 1, 1);
    excel.OPENFILE(cp(templateFile.string()));
    // The template is saved under its own name one folder up and that copy is opened, so the
    // writes below land in the copy.
    const std::string copy = cp((folder / "Ispis po akciji.XLS").string());
    excel.SAVE(copy);
    excel.OPENFILE(copy);
    excel.ASSIGN("A7", "1");
    excel.ASSIGN("B7", cp("Čop"));
    EXPECT_EQ(utf8(excel.READ("A1")), "Udruga Đakovo");
    EXPECT_EQ(utf8(excel.READ("B7")), "Čop");
    EXPECT_EQ(excel.GETPROPERTY("Workbooks.Count").view().substr(0, 1), "1");
    // Deactivating the container shows the document once. The shown path is the file openpyxl
    // reads below, where the template's A1 and A6 sit beside the new A7 and B7.
    office.window.oleContainer(excelControl)->deactivate();
    ASSERT_EQ(office.servers.shown->size(), 1u);
    const auto read = runPython(R"(
import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).active
print(sheet["A1"].value, sheet["A6"].value, sheet["A7"].value, sheet["B7"].value)
)",
                                {office.servers.shown->front().string()});
    EXPECT_EQ(read.output, "Udruga Đakovo Rb. 1 Čop\n") << read.errors;
}

TEST(OfficeFlows, ExportToAWordProcessorDocument) {
    TempFolder folder;
    OfficeWindow office;
    MSWORDCLASS word;
    word.INIT(&office.window, wordControl, 1, 1, 1);
    word.CREATEDOC();
    const std::string temporary = cp((folder / "tmp.doc").string());
    word.SAVE(temporary);
    word.OPENDOC(temporary, 0);
    // The header's 1, "Arial" and 12 come back as CENTER (1), Arial and 12.0 in the first expected
    // line.
    word.SETHEADER(cp("Udruga dobrovoljnih darivatelja krvi Čakovec"), 1, "Arial", 12, 0, 0, 0);
    word.SETFONT("Courier");
    word.SETALIGNMENT(0);
    // Each SENDTEXT ending in \r\n makes one paragraph; the bare \r\n gives an empty paragraph
    // with no runs.
    word.SENDTEXT("----------\r\n");
    word.SENDTEXT("\r\n");
    word.SENDTEXT(cp("1  |Čop Ćirić|\r\n"));
    word.SENDTEXT(cp("2  |Žana \"Đurđa\"|\r\n"));
    // The font name is kept as given, even Ariel, and size 8 with alignment 1 applies to the
    // closing line, which reads back centred.
    word.SETFONT("Ariel");
    word.SETFONTSIZE(8);
    word.SETALIGNMENT(1);
    word.SENDTEXT(" -  Kraj ispisa - \r\n");
    const auto result = folder / "rezultat.docx";
    word.SAVE(cp(result.string()));
    ASSERT_TRUE(office.reported.empty()) << office.reported.front();

    const auto read = runPython(R"(
import sys, docx
document = docx.Document(sys.argv[1])
header = document.sections[0].header.paragraphs[0]
print(repr(header.text), header.alignment, header.runs[0].font.name, header.runs[0].font.size.pt)
for paragraph in document.paragraphs:
    fonts = sorted({(run.font.name, run.font.size.pt if run.font.size else None) for run in paragraph.runs})
    print(repr(paragraph.text), paragraph.alignment, fonts)
)",
                                {result.string()});
    ASSERT_EQ(read.exitCode, 0) << read.errors;
    // The Courier lines report no size because SETFONTSIZE came only later, and the final empty
    // centred paragraph follows the last line break.
    EXPECT_EQ(lines(read.output),
              (std::vector<std::string>{
                  "'Udruga dobrovoljnih darivatelja krvi Čakovec' CENTER (1) Arial 12.0",
                  "'----------' None [('Courier', None)]", "'' None []",
                  "'1  |Čop Ćirić|' None [('Courier', None)]",
                  "'2  |Žana \"Đurđa\"|' None [('Courier', None)]",
                  "' -  Kraj ispisa - ' CENTER (1) [('Ariel', 8.0)]", "'' CENTER (1) []"}));
}

TEST(OfficeFlows, MergeFieldsTakeThePlaceOfTheirTextInHeaderFooterAndBody) {
    OfficeWindow office;
    MSWORDCLASS word;
    word.INIT(&office.window, wordControl, 1, 1, 0);
    word.CREATEDOC();
    word.SETHEADER("Za IME", 0, "", 0, 0, 0, 0);
    word.SENDTEXT("Dragi IME, hvala IME.");
    // ADDMERGEFIELD answers 0, and each IME in the body becomes a field shown as «IME» in the text
    // READTEXT returns.
    EXPECT_EQ(word.ADDMERGEFIELD("IME", "IME", 1, 1, 1, 0, 1), 0);
    EXPECT_EQ(word.READTEXT(0, 0), cp("Dragi «IME», hvala «IME».\r"));
    EXPECT_EQ(word.GETPROPERTY("ActiveWindow.ActivePane.View.SeekView").view().substr(0, 2), "0 ");
    // Once the view property is set, the selection is empty. The two commands then select text
    // beginning with Za «IME», so the header's IME became a field too.
    word.SETPROPERTY("ActiveWindow.ActivePane.View.SeekView", "9");
    EXPECT_EQ(rt::clip(word.GETPROPERTY("Selection.Range.Text").view()), "");
    word.SENDCOMMAND("Selection.EndKey(6)");
    word.SENDCOMMAND("Selection.HomeKey(6,1)");
    EXPECT_EQ(word.GETPROPERTY("Selection.Range.Text").view().substr(0, 8), cp("Za «IME»"));
    EXPECT_TRUE(office.reported.empty()) << office.reported.front();
}

TEST(OfficeFlows, AutomationErrorsReachTheHookWhileReportingIsOn) {
    OfficeWindow office;
    MSEXCELCLASS excel;
    excel.INIT(&office.window, excelControl, 1, 1, 0);
    excel.CREATEFILE();
    excel.GRAPH(51, 2, "List1");
    // One GRAPH call on the new workbook raises three automation errors, and each reaches the
    // hook.
    EXPECT_EQ(office.reported.size(), 3u);
    // With reporting off, the next calls still fail: the container counts six errors in all, but
    // the hook stays at three.
    excel.SETREPORTEXCEPTION(0);
    excel.GRAPH(51, 2, "List1");
    excel.SETMARGINS(2, 2, 1, 1);
    EXPECT_EQ(office.reported.size(), 3u);
    EXPECT_EQ(office.window.oleContainer(excelControl)->errorCount(), 6u);
}

TEST(OfficeFlows, MarginsAreConvertedByTheApplication) {
    OfficeWindow office;
    MSEXCELCLASS excel;
    excel.INIT(&office.window, excelControl, 1, 1, 0);
    excel.CREATEFILE();
    // The first two arguments come back as top and bottom margins in points, written with a
    // decimal comma: 2 × 72 / 2.54 = 56.6929… and 3 × 72 / 2.54 = 85.0393….
    excel.SETMARGINS(2, 3, 1, 1);
    EXPECT_TRUE(office.reported.empty());
    EXPECT_EQ(rt::clip(excel.GETPROPERTY("ActiveSheet.PageSetup.TopMargin").view()),
              "56,6929133858268");
    EXPECT_EQ(rt::clip(excel.GETPROPERTY("ActiveSheet.PageSetup.BottomMargin").view()),
              "85,0393700787402");
}

TEST(OfficeFlows, QuitEndsTheApplicationAndTheLink) {
    OfficeWindow office;
    MSWORDCLASS word;
    word.INIT(&office.window, wordControl, 1, 1, 1);
    word.CREATEDOC();
    // The text is never saved; QUIT still ends the application, ISRUNNING turns false, and nothing
    // is shown.
    word.SENDTEXT("nespremljeno");
    EXPECT_TRUE(word.ISRUNNING());
    word.QUIT();
    EXPECT_FALSE(word.ISRUNNING());
    EXPECT_TRUE(office.servers.shown->empty());
}

} // namespace
