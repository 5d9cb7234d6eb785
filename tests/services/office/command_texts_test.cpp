/*
 * Checks the exact command texts that MSEXCELCLASS and MSWORDCLASS hand a CommandRecorder's
 * container control, and what their getters make of the fake's answers. Parameterized suites pair
 * a case name, an operation run on a freshly bound object and the expected traffic in order. Every
 * test builds its own recorder and object, and bind clears the traffic after its own create, so
 * only the operation's commands are compared. The fake's answers map, keyed by names such as
 * "version", "bold", "value" and "text", supplies the replies. Plain tests cover the WITH prefix,
 * number parsing of answers, cutting to 255 characters, QUOTEOT, INIT and calls through
 * MSOFFICECLASS.
 */
#include "command_recorder.h"
#include "services/office/msexcel_class.h"
#include "services/office/msword_class.h"
#include "support/cp.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using vomar::office::MSEXCELCLASS;
using vomar::office::MSOFFICECLASS;
using vomar::office::MSWORDCLASS;
using Traffic = std::vector<std::string>;

// One parameter: name labels the instantiation, operation runs on the object after bind, and
// traffic lists the expected recorder entries in the order they must arrive; an empty list means
// the operation must send nothing at all.
template <typename Office>
struct Case {
    const char* name;
    std::function<void(Office&)> operation;
    Traffic traffic;
};

// Found by argument-dependent lookup, this lets GoogleTest print a parameter in failure output by
// its name alone, since the std::function member has no printable form.
template <typename Office>
void PrintTo(const Case<Office>& c, std::ostream* out) {
    *out << c.name;
}

// Parameterized over MSEXCELCLASS cases; each test builds its own recorder and object, so no
// traffic or answers pass from one case to the next.
class ExcelCommands : public testing::TestWithParam<Case<MSEXCELCLASS>> {};

// The object is bound before the operation so it has the window and control and the fake is
// created; the comparison is exact, so an extra, missing or reordered command fails the case.
TEST_P(ExcelCommands, ComposeTheCommandTexts) {
    CommandRecorder recorder;
    MSEXCELCLASS excel;
    recorder.bind(excel);
    GetParam().operation(excel);
    EXPECT_EQ(recorder.traffic, GetParam().traffic);
}

// Exactly 40 characters, so the sheet-name case can show SETSHEETNAME keeping only the first 31 of
// them.
const std::string fortyCharacters = "Popis davatelja po mjestima i akcijama 1";

// Several cases have no line of their own: EXECFUNCTION("1\t2\r\n3\t  ") moves one column right
// per tab and one row down, back to column 0, per CR LF, so it writes Offset(0,0)=1, (0,1)=2,
// (1,0)=3 and an empty (1,1), the blank cell clipped; REPLACE on a named cell goes there and
// writes the new text, while its all-cells form sends Cells.Replace; an all-blank OPENFILE name
// sends Workbooks.Add alone; ADDSHEET(n) repeats Sheets.Add n times; SETFONTCOLOR sends nothing;
// QUIT reads Quit, then deactivates.
INSTANTIATE_TEST_SUITE_P(
    Operations, ExcelCommands,
    testing::Values(
        Case<MSEXCELCLASS>{"activate", [](auto& x) { x.ACTIVATE(); }, {"R Application.Activate"}},
        Case<MSEXCELCLASS>{"copy cut paste",
                           [](auto& x) {
                               // Each clipboard call is a read of a Selection method with no
                               // argument, sent in call order.
                               x.COPY();
                               x.CUT();
                               x.PASTE();
                           },
                           {"R Selection.Copy", "R Selection.Cut", "R Selection.Paste"}},
        Case<MSEXCELCLASS>{"maximize and minimize",
                           [](auto& x) {
                               // MAXIMIZE writes WindowState 1 and MINIMIZE writes 2; both are
                               // property writes, not method reads.
                               x.MAXIMIZE();
                               x.MINIMIZE();
                           },
                           {"W Application.WindowState=1", "W Application.WindowState=2"}},
        Case<MSEXCELCLASS>{"run a macro", [](auto& x) { x.RUNMACRO("Makro1"); },
                           {"R Application.Run(Makro1)"}},
        Case<MSEXCELCLASS>{"truth values",
                           [](auto& x) {
                               // The on/off setters fold any nonzero byte to 1 and keep 0, so 5,
                               // 255 and 2 all arrive as 1; the last three write bare names with
                               // no Selection prefix. SETFORMAT folds its bold argument the same
                               // way, skips a blank font name and an alignment of 0, and its
                               // fourth argument sends nothing in either case.
                               x.SETBOLD(5);
                               x.SETITALIC(0);
                               x.SETUNDERLINE(255);
                               x.SETDISPLAYALERTS(2);
                               x.SETSCREENUPDATING(0);
                               x.SETVISIBLE(1);
                           },
                           {"W Selection.Font.Bold=1", "W Selection.Font.Italic=0",
                            "W Selection.Font.Underline=1", "W DisplayAlerts=1",
                            "W ScreenUpdating=0", "W Visible=1"}},
        Case<MSEXCELCLASS>{"format without font name and alignment",
                           [](auto& x) { x.SETFORMAT("   ", 10, 255, 1, 0, 0); },
                           {"W Selection.Font.Size=10", "W Selection.Font.Bold=1",
                            "W Selection.Font.Italic=0"}},
        Case<MSEXCELCLASS>{"format with font name and alignment",
                           [](auto& x) { x.SETFORMAT("Arial", 12, 0, 0, 1, 3); },
                           {"W Selection.Font.Name=Arial", "W Selection.Font.Size=12",
                            "W Selection.Font.Bold=0", "W Selection.Font.Italic=1",
                            "W Selection.HorizontalAlignment=3"}},
        Case<MSEXCELCLASS>{"font colour does nothing", [](auto& x) { x.SETFONTCOLOR(255); }, {}},
        Case<MSEXCELCLASS>{"read a cell by row and column", [](auto& x) { x.READ(3, 2); },
                           {"R Cells(3,2).Select", "R ActiveCell.Value"}},
        Case<MSEXCELCLASS>{"read a cell by name", [](auto& x) { x.READ("C12"); },
                           {"R Range(\"C12\").Select", "R ActiveCell.Value"}},
        Case<MSEXCELCLASS>{"assign to a range", [](auto& x) { x.ASSIGN("B8", cp("Čop")); },
                           {"R Range(\"B8\").Select", "W ActiveCell.FormulaR1C1=" + cp("Čop")}},
        Case<MSEXCELCLASS>{"assign to a cell", [](auto& x) { x.ASSIGN(4, 5, "x"); },
                           {"R Cells(4,5).Select", "W ActiveCell.FormulaR1C1=x"}},
        Case<MSEXCELCLASS>{"sheet name of 40 characters",
                           [](auto& x) { x.SETSHEETNAME(1, fortyCharacters); },
                           {"W Sheets(1).Name=" + fortyCharacters.substr(0, 31)}},
        Case<MSEXCELCLASS>{"open with an empty name", [](auto& x) { x.OPENFILE("    "); },
                           {"R Workbooks.Add"}},
        Case<MSEXCELCLASS>{"file names have their quotes doubled",
                           [](auto& x) {
                               // Each file name is wrapped in quotes with every inner quote
                               // doubled, so C:\a"b".xls arrives as "C:\a""b"".xls"; backslashes
                               // pass through unchanged.
                               x.OPENFILE("C:\\a\"b\".xls");
                               x.CREATEFILE("C:\\p\"x.xlt");
                               x.SAVE("C:\\s\"x.xls");
                           },
                           {"R Workbooks.Open(\"C:\\a\"\"b\"\".xls\")",
                            "R Workbooks.Add(\"C:\\p\"\"x.xlt\")",
                            "R ActiveWorkbook.SaveAs(\"C:\\s\"\"x.xls\")"}},
        Case<MSEXCELCLASS>{"no sheet added", [](auto& x) { x.ADDSHEET(0); }, {}},
        Case<MSEXCELCLASS>{"three sheets added", [](auto& x) { x.ADDSHEET(3); },
                           {"R Sheets.Add", "R Sheets.Add", "R Sheets.Add"}},
        Case<MSEXCELCLASS>{"wrap text keeps the byte",
                           [](auto& x) {
                               // Unlike the on/off setters, SETWRAPTEXT passes its value
                               // unchanged, so 2 stays 2; the three overloads target a quoted
                               // range, the selection, and a cell given by row and column.
                               x.SETWRAPTEXT("A1", 2);
                               x.SETWRAPTEXT(2);
                               x.SETWRAPTEXT(3, 4, 1);
                           },
                           {"W Range(\"A1\").WrapText=2", "W Selection.WrapText=2",
                            "W Cells(3,4).WrapText=1"}},
        Case<MSEXCELCLASS>{"replace in a named cell", [](auto& x) { x.REPLACE("A1", "novo", 0, 1); },
                           {"R Application.Goto(\"A1\")", "W ActiveCell.FormulaR1C1=novo"}},
        Case<MSEXCELCLASS>{"replace in all cells", [](auto& x) { x.REPLACE("a", "b", 1, 0); },
                           {"R Cells.Replace(\"a\",\"b\",1,1,1)"}},
        Case<MSEXCELCLASS>{"long save",
                           [](auto& x) { x.SAVE("x.xls", 56, "\"\"", "\"\"", 0); },
                           {"R Application.ActiveWorkbook.SaveAs(\"x.xls\",56,\"\",1,\"\",0,1)"}},
        Case<MSEXCELCLASS>{"insert a row", [](auto& x) { x.INSERTROW(4); },
                           {"R Rows(4).Select", "R Selection.Insert(-4121)"}},
        Case<MSEXCELCLASS>{"insert columns",
                           [](auto& x) {
                               // Column insertion selects by quoted letter or by bare number and
                               // then inserts with -4161, a different argument from the -4121 that
                               // INSERTROW sends after selecting its row.
                               x.INSERTCOLUMN("C");
                               x.INSERTCOLUMNBYNUMBER(2);
                           },
                           {"R Columns(\"C\").Select", "R Selection.Insert(-4161)",
                            "R Columns(2).Select", "R Selection.Insert(-4161)"}},
        Case<MSEXCELCLASS>{"print", [](auto& x) { x.PRINTDOC(2); },
                           {"R ActiveSheet.PrintOut(,,2,,,,,)"}},
        Case<MSEXCELCLASS>{"fill cells from a text",
                           [](auto& x) { x.EXECFUNCTION("1\t2\r\n3\t  "); },
                           {"W ActiveCell.Offset(0,0).FormulaR1C1=1",
                            "W ActiveCell.Offset(0,1).FormulaR1C1=2",
                            "W ActiveCell.Offset(1,0).FormulaR1C1=3",
                            "W ActiveCell.Offset(1,1).FormulaR1C1="}},
        Case<MSEXCELCLASS>{"fill cells of a range",
                           [](auto& x) { x.EXECFUNCTION("B2", "=A1"); },
                           {"R Range(\"B2\").Select", "W ActiveCell.Offset(0,0).FormulaR1C1==A1"}},
        Case<MSEXCELCLASS>{"chart",
                           [](auto& x) {
                               // GRAPH adds a chart, writes its type, places it with the location
                               // number and sheet name, then selects the chart area; SETXAXISTITLE
                               // first turns the title on for Axes(1,1), then writes its text.
                               x.GRAPH(51, 2, "List1");
                               x.SETXAXISTITLE("X");
                           },
                           {"R Charts.Add", "W ActiveChart.ChartType=51",
                            "R ActiveChart.Location(2, \"List1\")",
                            "R ActiveChart.ChartArea.Select", "W ActiveChart.Axes(1,1).HasTitle=1",
                            "W ActiveChart.Axes(1,1).AxisTitle.Characters.Text=X"}},
        Case<MSEXCELCLASS>{"data table off", [](auto& x) { x.DATASOURCE(0); },
                           {"W ActiveChart.HasDataTable=0",
                            "W ActiveChart.DataTable.ShowLegendKey=0"}},
        Case<MSEXCELCLASS>{"alignment goes to the horizontal alignment",
                           [](auto& x) {
                               // Alignment here means HorizontalAlignment: one argument targets
                               // the selection, three give row, column and value of one cell, and
                               // the getter reads the selection or a quoted range.
                               x.SETALIGNMENT(3);
                               x.SETALIGNMENT(2, 3, 4);
                               x.GETALIGNMENT();
                               x.GETALIGNMENT("B2");
                           },
                           {"W Selection.HorizontalAlignment=3", "W Cells(2,3).HorizontalAlignment=4",
                            "R Selection.HorizontalAlignment", "R Range(\"B2\").HorizontalAlignment"}},
        Case<MSEXCELCLASS>{"widths and heights",
                           [](auto& x) {
                               // Column letters are quoted and column numbers are not;
                               // SETCOLUMNWIDTH with one value writes the selection's columns, and
                               // SETROWHEIGHT takes the row before the height.
                               x.GETCOLUMNWIDTH("B");
                               x.SETCOLUMNWIDTHBYNUMBER(2, 30);
                               x.SETCOLUMNWIDTH(12);
                               x.SETROWHEIGHT(3, 20);
                           },
                           {"R Columns(\"B\").ColumnWidth", "W Columns(2).ColumnWidth=30",
                            "W Selection.Columns.ColumnWidth=12", "W Rows(3).RowHeight=20"}},
        Case<MSEXCELCLASS>{"auto format of a range",
                           [](auto& x) { x.AUTOFORMAT("A1:B2", 5); },
                           {"R Range(\"A1:B2\").Select", "R Selection.AutoFormat(5,1,1,1,1,1,1)"}},
        Case<MSEXCELCLASS>{"sheets",
                           [](auto& x) {
                               // Every sheet operation here is a read: selection by number or by
                               // quoted name, the index of a named sheet, the active sheet's name
                               // and the count.
                               x.SELECTSHEET(2);
                               x.SELECTSHEETBYNAME("Popis");
                               x.GETSHEETINDEX("Popis");
                               x.GETSHEETNAME();
                               x.GETSHEETCOUNT();
                           },
                           {"R Sheets(2).Select", "R Sheets(\"Popis\").Select",
                            "R Sheets(\"Popis\").Index", "R ActiveSheet.Name", "R Sheets.Count"}},
        Case<MSEXCELCLASS>{"merge and number formats",
                           [](auto& x) {
                               // MERGECELLS writes 1 to the selection or to a quoted range;
                               // SETNUMBERFORMAT takes row, column and format, and the format text
                               // goes out unquoted.
                               x.MERGECELLS();
                               x.MERGECELLS("A1:C1");
                               x.SETNUMBERFORMAT(1, 2, "0.00");
                           },
                           {"W Selection.MergeCells=1", "W Range(\"A1:C1\").MergeCells=1",
                            "W Cells(1,2).NumberFormat=0.00"}},
        Case<MSEXCELCLASS>{"page",
                           [](auto& x) {
                               // PAGESETUP writes paper size before orientation; HEADERFOOTER's
                               // six texts become left, center and right header, then left, center
                               // and right footer, in that order.
                               x.PAGESETUP(9, 2);
                               x.HEADERFOOTER("a", "b", "c", "d", "e", "f");
                           },
                           {"W ActiveSheet.PageSetup.PaperSize=9",
                            "W ActiveSheet.PageSetup.Orientation=2",
                            "W ActiveSheet.PageSetup.LeftHeader=a",
                            "W ActiveSheet.PageSetup.CenterHeader=b",
                            "W ActiveSheet.PageSetup.RightHeader=c",
                            "W ActiveSheet.PageSetup.LeftFooter=d",
                            "W ActiveSheet.PageSetup.CenterFooter=e",
                            "W ActiveSheet.PageSetup.RightFooter=f"}},
        Case<MSEXCELCLASS>{"quit ends the link",
                           [](auto& x) { x.QUIT(); }, {"R Quit", "D"}}));

// Parameterized over MSWORDCLASS cases, bound through the same kind of recorder as the other
// class.
class WordCommands : public testing::TestWithParam<Case<MSWORDCLASS>> {};

// The version answer is set before binding, so every operation that reads Application.Version gets
// "16.0"; with it colour goes out as Font.Color and a merge source as a bare clipped name, while
// an "8.0" answer takes the other paths tested further down.
TEST_P(WordCommands, ComposeTheCommandTexts) {
    CommandRecorder recorder;
    recorder.fake->answers["version"] = "16.0";
    MSWORDCLASS word;
    recorder.bind(word);
    GetParam().operation(word);
    EXPECT_EQ(recorder.traffic, GetParam().traffic);
}

// Cases without a line of their own: SENDTEXT and REPLACE double inner quotes; SETHEADER and
// SETFOOTER write SeekView 9 or 10 first and 0 last, skip an empty font name and zero size, read
// the version before the colour, and here send no alignment when the second argument is 0;
// CREATETABLE's row count goes to MoveUp and its first argument to ConvertToTable, with AutoFit
// only in the (0,1,1) case; the footer-bookmark REPLACE returns false and repeats its GoTo and
// Insert.
INSTANTIATE_TEST_SUITE_P(
    Operations, WordCommands,
    testing::Values(
        Case<MSWORDCLASS>{"type a text with a double quote",
                          [](auto& x) { x.SENDTEXT("Rekao je \"da\""); },
                          {"R Selection.TypeText(\"Rekao je \"\"da\"\"\")"}},
        Case<MSWORDCLASS>{"header without font name and size",
                          [](auto& x) { x.SETHEADER("Udruga", 1, "", 0, 0, 0, 0); },
                          {"W ActiveWindow.ActivePane.View.SeekView=9", "W Selection.Font.Bold=0",
                           "W Selection.Font.Italic=0", "R Application.Version",
                           "W Selection.Font.Color=0", "W Selection.ParagraphFormat.Alignment=1",
                           "R Selection.TypeText(\"Udruga\")",
                           "W ActiveWindow.ActivePane.View.SeekView=0"}},
        Case<MSWORDCLASS>{
            "footer with font, size, and no alignment",
            [](auto& x) { x.SETFOOTER("Str.", 0, "Arial", 8, 1, 0, 255); },
            {"W ActiveWindow.ActivePane.View.SeekView=10", "W Selection.Font.Name=Arial",
             "W Selection.Font.Size=8", "W Selection.Font.Bold=1", "W Selection.Font.Italic=0",
             "R Application.Version", "W Selection.Font.Color=255",
             "R Selection.TypeText(\"Str.\")", "W ActiveWindow.ActivePane.View.SeekView=0"}},
        Case<MSWORDCLASS>{"table without auto-fit",
                          [](auto& x) { x.CREATETABLE(16, 3, 2); },
                          {"R Application.Selection.MoveUp(5,3,1)",
                           "R Application.Selection.ConvertToTable(1,,,,16)",
                           "R Application.Selection.MoveDown(5,1)"}},
        Case<MSWORDCLASS>{"table with auto-fit",
                          [](auto& x) { x.CREATETABLE(0, 1, 1); },
                          {"R Application.Selection.MoveUp(5,1,1)",
                           "R Application.Selection.ConvertToTable(1,,,,0)",
                           "R Application.Selection.Cells.AutoFit",
                           "R Application.Selection.MoveDown(5,1)"}},
        Case<MSWORDCLASS>{"save with a file name only",
                          [](auto& x) { x.SAVE("a.doc"); },
                          {"R Application.ActiveDocument.SaveAs(\"a.doc\",0,0,\"\",1,\"\",0,0)"}},
        Case<MSWORDCLASS>{"save with a password",
                          [](auto& x) { x.SAVE("a.doc", "tajna"); },
                          {"R Application.ActiveDocument.SaveAs(\"a.doc\",0,0,\"tajna\",1,\"\",0,"
                           "0)"}},
        Case<MSWORDCLASS>{"long save",
                          [](auto& x) { x.SAVE("a.docx", 12, "\"\""); },
                          {"R Application.ActiveDocument.SaveAs(\"a.docx\",12,0,\"\",1,,0,0)"}},
        Case<MSWORDCLASS>{"open with doubled quotes",
                          [](auto& x) {
                              // OPENDOC quotes the name with inner quotes doubled and passes its
                              // flag as the third argument; the password form puts the quoted
                              // password fifth; CREATEDOC quotes its template name the same way.
                              x.OPENDOC("a\"b.doc", 1);
                              x.OPENDOC("c.doc", "pw", 0);
                              x.CREATEDOC("t\"x.dot");
                          },
                          {"R Documents.Open(\"a\"\"b.doc\",0,1)",
                           "R Documents.Open(\"c.doc\",0,0,0,\"pw\")",
                           "R Documents.Add(\"t\"\"x.dot\")"}},
        Case<MSWORDCLASS>{"replace at a bookmark in the footer",
                          [](auto& x) { EXPECT_FALSE(x.REPLACE("ZNAK", "Ana \"A\"", 1, 2)); },
                          {"W ActiveWindow.ActivePane.View.SeekView=10",
                           "R Selection.GoTo(,,,\"ZNAK\")", "R WordBasic.Insert(\"Ana \"\"A\"\"\")",
                           "W ActiveWindow.ActivePane.View.SeekView=0",
                           "R Selection.GoTo(,,,\"ZNAK\")", "R WordBasic.Insert(\"Ana \"\"A\"\"\")",
                           "W ActiveWindow.ActivePane.View.SeekView=0"}},
        Case<MSWORDCLASS>{"replace in the text",
                          [](auto& x) { x.REPLACE("x", "y", 0, 1); },
                          {"W ActiveWindow.ActivePane.View.SeekView=9",
                           "W ActiveWindow.ActivePane.View.SeekView=0",
                           "R ActiveDocument.Content.Find.Execute(\"x\",0,0,0,0,0,1,1,0,\"y\",2)"}},
        Case<MSWORDCLASS>{
            "merge field in the current view only",
            [](auto& x) { EXPECT_EQ(x.ADDMERGEFIELD("IME", "IME  ", 0, 1, 0, 0, 1), 0); },
            {"R Selection.HomeKey(6)", "R Selection.Find.ClearFormatting",
             "W Selection.Find.Text=IME", "W Selection.Find.Forward=1", "W Selection.Find.Wrap=1",
             "W Selection.Find.Format=0", "W Selection.Find.MatchCase=1",
             "W Selection.Find.MatchWholeWord=0", "W Selection.Find.MatchWildcards=0",
             "W Selection.Find.MatchSoundsLike=0", "W Selection.Find.MatchAllWordForms=0",
             "R Selection.Find.Execute"}},
        Case<MSWORDCLASS>{"merge always answers true",
                          [](auto& x) { EXPECT_TRUE(x.EXECUTEMERGE(1, 0)); },
                          {"W ActiveDocument.MailMerge.SuppressBlankLines=0",
                           "R ActiveDocument.MailMerge.Execute(1)"}},
        Case<MSWORDCLASS>{"cursor movements",
                          [](auto& x) {
                              // Cursor moves reorder their arguments: CURSORUP(3,5,7) sends
                              // MoveUp(5,3,1), the second argument first and the third folded to
                              // 1, while CURSORRIGHT(1,1,0) keeps 0; GOTOP, GOBOTTOM and NEWPAGE
                              // send fixed arguments.
                              x.CURSORUP(3, 5, 7);
                              x.CURSORRIGHT(1, 1, 0);
                              x.GOTOP();
                              x.GOBOTTOM();
                              x.NEWPAGE();
                          },
                          {"R Selection.MoveUp(5,3,1)", "R Selection.MoveRight(1,1,0)",
                           "R Selection.HomeKey(6)", "R Selection.EndKey(6)",
                           "R Selection.InsertBreak(7)"}},
        Case<MSWORDCLASS>{"print",
                          [](auto& x) {
                              // The two PRINTDOC overloads fill PrintOut's positions differently
                              // and leave unused positions empty; the short form's 2 lands eighth,
                              // and the long form's page text "1-3  " goes out clipped to 1-3.
                              x.PRINTDOC(2, 1);
                              x.PRINTDOC(1, 0, 0, 4, "", 1, 3, 0, "1-3  ");
                          },
                          {"R Application.ActiveDocument.PrintOut(1,0,0,,,,,2,,,0,1,,)",
                           "R Application.ActiveDocument.PrintOut(0,0,4,,1,3,0,1,1-3,0,0,0)"}},
        Case<MSWORDCLASS>{"merge source of a new version",
                          [](auto& x) { x.SETMERGESOURCE("C:\\data\\lista.txt  "); },
                          {"R Application.Version",
                           "R ActiveDocument.MailMerge.OpenDataSource(C:\\data\\lista.txt)"}},
        Case<MSWORDCLASS>{"documents",
                          [](auto& x) {
                              // GETDOCUMENTNAME reads the name of item 1, SETACTIVEDOCUMENT
                              // activates by number, CLOSEDOC sends Document.Close and
                              // CLOSEALLDOCS passes its argument to Documents.Close.
                              x.GETDOCUMENTNAME();
                              x.SETACTIVEDOCUMENT(2);
                              x.CLOSEDOC();
                              x.CLOSEALLDOCS(1);
                          },
                          {"R Documents.Items(1).Name", "R Documents(2).Activate",
                           "R Document.Close", "R Documents.Close(1)"}},
        Case<MSWORDCLASS>{"margins and page",
                          [](auto& x) {
                              // SETMARGINS writes top, bottom, left and right in argument order,
                              // passing -1 through unchanged; PAGESETUP writes to ActiveDocument
                              // rather than ActiveSheet.
                              x.SETMARGINS(72, 72, 50, -1);
                              x.PAGESETUP(7, 1);
                          },
                          {"W ActiveDocument.PageSetup.TopMargin=72",
                           "W ActiveDocument.PageSetup.BottomMargin=72",
                           "W ActiveDocument.PageSetup.LeftMargin=50",
                           "W ActiveDocument.PageSetup.RightMargin=-1",
                           "W ActiveDocument.PageSetup.PaperSize=7",
                           "W ActiveDocument.PageSetup.Orientation=1"}},
        Case<MSWORDCLASS>{"maximize and minimize",
                          [](auto& x) {
                              // These send the same WindowState values, 1 and 2, as the other
                              // class does.
                              x.MAXIMIZE();
                              x.MINIMIZE();
                          },
                          {"W Application.WindowState=1", "W Application.WindowState=2"}},
        Case<MSWORDCLASS>{"format goes through the word processor's operations",
                          [](auto& x) { x.SETFORMAT("Arial", 11, 65280, 0, 0, 2); },
                          {"W Selection.Font.Name=Arial", "W Selection.Font.Size=11",
                           "W Selection.Font.Bold=0", "W Selection.Font.Italic=0",
                           "R Application.Version", "W Selection.Font.Color=65280",
                           "W Selection.ParagraphFormat.Alignment=2"}}));

// WITH clips trailing blanks and stores the prefix in SWITH; until ENDWITH it goes in front of
// every command name, reads and writes alike and both steps of READ, so the COPY after ENDWITH has
// no prefix again.
TEST(WithPrefix, StandsBeforeEveryNameUntilEndWith) {
    CommandRecorder recorder;
    MSEXCELCLASS excel;
    recorder.bind(excel);
    excel.WITH("ActiveSheet.   ");
    EXPECT_EQ(excel.SWITH.view(), "ActiveSheet.");
    excel.COPY();
    excel.SETBOLD(1);
    excel.READ("A1");
    excel.ENDWITH();
    excel.COPY();
    EXPECT_EQ(recorder.traffic,
              (Traffic{"R ActiveSheet.Selection.Copy", "W ActiveSheet.Selection.Font.Bold=1",
                       "R ActiveSheet.Range(\"A1\").Select", "R ActiveSheet.ActiveCell.Value",
                       "R Selection.Copy"}));
}

// A 300-character prefix keeps only its first 255 characters; no binding is needed because WITH
// itself sends nothing.
TEST(WithPrefix, IsCutTo255Characters) {
    MSEXCELCLASS excel;
    excel.WITH(std::string(300, 'a') + "   ");
    EXPECT_EQ(excel.SWITH.view(), std::string(255, 'a'));
}

// Each answer gets a fresh recorder; the getters take the integer at the start of the answer after
// leading blanks, so "11.0" gives 11, "16,0" 16, "12x" 12 and "abc" or an empty answer 0, and
// ISRUNNING is true just when that version number is nonzero.
TEST(Getters, TakeTheWholePartOfALeadingNumber) {
    const std::pair<const char*, std::int32_t> answers[] = {
        {"11.0", 11}, {"16,0", 16}, {"-1", -1}, {" 7", 7}, {"abc", 0}, {"", 0}, {"12x", 12}};
    for (const auto& [answer, expected] : answers) {
        CommandRecorder recorder;
        MSEXCELCLASS excel;
        recorder.bind(excel);
        recorder.fake->answers["version"] = answer;
        recorder.fake->answers["bold"] = answer;
        EXPECT_EQ(excel.GETVERSION(), expected) << answer;
        EXPECT_EQ(excel.GETBOLD(), expected) << answer;
        EXPECT_EQ(excel.ISRUNNING(), expected != 0) << answer;
    }
}

// An answer saying there is no interface, in any letter case and with trailing blanks, becomes
// "0"; GETPROPERTY returns a 255-character field, so the 0 is followed by 254 blanks. An object
// with no window, and one whose control never had a create, also give 0 and are not running.
TEST(Getters, TurnNoInterfaceInAnyCaseIntoZero) {
    for (const char* answer : {"NO OLE AUTOMATION INTERFACE", "No Ole Automation Interface   ",
                               "no ole automation interface"}) {
        CommandRecorder recorder;
        MSWORDCLASS word;
        recorder.bind(word);
        recorder.fake->answers["version"] = answer;
        EXPECT_EQ(word.GETPROPERTY("Version").view(), "0" + std::string(254, ' ')) << answer;
        EXPECT_FALSE(word.ISRUNNING());
    }
    MSEXCELCLASS unbound;
    EXPECT_EQ(rt::clip(unbound.GETPROPERTY("Application.Version").view()), "0");
    EXPECT_EQ(unbound.GETVERSION(), 0);
    EXPECT_FALSE(unbound.ISRUNNING());
    CommandRecorder recorder;
    unbound.WINDOW = &recorder.window;
    unbound.CONTROL = CommandRecorder::control; // a control without a server
    EXPECT_EQ(rt::clip(unbound.READ().view()), "0");
}

// READ keeps only the first 255 characters of a 300-character value.
TEST(Getters, CutALongAnswerTo255Characters) {
    CommandRecorder recorder;
    MSEXCELCLASS excel;
    recorder.bind(excel);
    recorder.fake->answers["value"] = std::string(300, 'z');
    EXPECT_EQ(excel.READ().view(), std::string(255, 'z'));
}

// SETFONTCOLOR reads the version first; with "8.0" the colour is mapped to a ColorIndex, 65280 to
// 4, 12632256 to 16, 0 to 1 and an unmapped 1234 to 0, while "11.0" writes Font.Color with the
// value as given.
TEST(WordFontColour, FollowsTheVersion) {
    const std::tuple<const char*, std::int32_t, const char*> cases[] = {
        {"8.0", 65280, "W Selection.Font.ColorIndex=4"},
        {"8.0", 12632256, "W Selection.Font.ColorIndex=16"},
        {"8.0", 1234, "W Selection.Font.ColorIndex=0"},
        {"8.0", 0, "W Selection.Font.ColorIndex=1"},
        {"11.0", 65280, "W Selection.Font.Color=65280"}};
    for (const auto& [version, colour, command] : cases) {
        CommandRecorder recorder;
        recorder.fake->answers["version"] = version;
        MSWORDCLASS word;
        recorder.bind(word);
        word.SETFONTCOLOR(colour);
        EXPECT_EQ(recorder.traffic, (Traffic{"R Application.Version", command})) << colour;
    }
}

// With version "8.0" the merge source goes out quoted, with a fixed argument list and a SELECT
// query on the file name minus its last extension, so lista.adr.txt gives lista.adr.
TEST(WordMergeSource, OfAnOldVersionGoesThroughAQueryOnTheFileName) {
    CommandRecorder recorder;
    recorder.fake->answers["version"] = "8.0";
    MSWORDCLASS word;
    recorder.bind(word);
    word.SETMERGESOURCE("C:\\data\\lista.adr.txt");
    EXPECT_EQ(recorder.traffic.back(),
              "R ActiveDocument.MailMerge.OpenDataSource(\"C:\\data\\lista.adr.txt\", 0, False, "
              "False, True, False, , , , , , \"\", \"SELECT * FROM lista.adr\", \"\")");
}

// READTEXT reads a range, then issues a second read whose name starts with Object# and makes the
// entry 262 characters long; a start of 0 sends Range without arguments.
TEST(WordReadText, ReadsTheTextOfTheRangeItGetsBack) {
    CommandRecorder recorder;
    MSWORDCLASS word;
    recorder.bind(word);
    recorder.fake->answers["text"] = "tekst";
    EXPECT_EQ(word.READTEXT(1, 5), "tekst");
    ASSERT_EQ(recorder.traffic.size(), 2u);
    EXPECT_EQ(recorder.traffic[0], "R ActiveDocument.Range(1,5)");
    EXPECT_EQ(recorder.traffic[1].size(), 2 + 255 + 5);
    EXPECT_EQ(recorder.traffic[1].rfind("R Object#", 0), 0u);
    recorder.traffic.clear();
    word.READTEXT(0, 5);
    EXPECT_EQ(recorder.traffic[0], "R ActiveDocument.Range");
}

// QUOTEOT doubles every quote but caps the result at 255 characters: for 254 x's and a quote,
// doubling would give 256, and the result is the 255-character input as it was; 300 y's keep 255.
TEST(Quoteot, DoublesQuotesWithin255Characters) {
    using vomar::office::QUOTEOT;
    EXPECT_EQ(QUOTEOT("bez navodnika"), "bez navodnika");
    EXPECT_EQ(QUOTEOT("a\"b\"\"c"), "a\"\"b\"\"\"\"c");
    const std::string full = std::string(254, 'x') + "\"";
    EXPECT_EQ(QUOTEOT(full), full);
    EXPECT_EQ(QUOTEOT(std::string(300, 'y')), std::string(255, 'y'));
}

// On a control with no server, INIT reads the version, then creates the application, sets locale
// 1033, activates it and writes Visible=1; it also stores the window and control in the object.
TEST(Init, StartsAControlWithoutAServer) {
    CommandRecorder recorder;
    MSEXCELCLASS excel;
    excel.INIT(&recorder.window, CommandRecorder::control, 1, 1, 1);
    EXPECT_EQ(recorder.traffic, (Traffic{"R Application.Version", "C Excel.Application", "L 1033",
                                         "R Application.Activate", "W Visible=1"}));
    EXPECT_EQ(excel.CONTROL, CommandRecorder::control);
    EXPECT_EQ(excel.WINDOW, &recorder.window);
}

// With the container already created and a version answer present, INIT leaves out the create and
// locale steps and only activates and sets visibility.
TEST(Init, DoesNotStartARunningServerAgain) {
    CommandRecorder recorder;
    recorder.fake->answers["version"] = "16.0";
    recorder.container.setCreate("Word.Application");
    recorder.traffic.clear();
    MSWORDCLASS word;
    word.INIT(&recorder.window, CommandRecorder::control, 1, 1, 1);
    EXPECT_EQ(recorder.traffic,
              (Traffic{"R Application.Version", "R Application.Activate", "W Visible=1"}));
}

// With all three flags 0, INIT sends nothing but Visible=0.
TEST(Init, WithNothingAskedOnlySetsVisibility) {
    CommandRecorder recorder;
    MSEXCELCLASS excel;
    excel.INIT(&recorder.window, CommandRecorder::control, 0, 0, 0);
    EXPECT_EQ(recorder.traffic, (Traffic{"W Visible=0"}));
}

// SETREPORTEXCEPTION turns the container's error reporting off for 0 and on for a nonzero value,
// sending no command.
TEST(ReportException, SwitchesTheControlsReporting) {
    CommandRecorder recorder;
    MSEXCELCLASS excel;
    recorder.bind(excel);
    excel.SETREPORTEXCEPTION(0);
    EXPECT_FALSE(recorder.container.reportErrors());
    excel.SETREPORTEXCEPTION(9);
    EXPECT_TRUE(recorder.container.reportErrors());
    EXPECT_TRUE(recorder.traffic.empty());
}

// Calls through an MSOFFICECLASS reference reach MSWORDCLASS's paragraph alignment rather than the
// HorizontalAlignment the other class uses; the read gives 0 here.
TEST(Slots, OverridesTakeEffectThroughTheBase) {
    CommandRecorder recorder;
    MSWORDCLASS word;
    recorder.bind(word);
    MSOFFICECLASS& office = word;
    office.SETALIGNMENT(2);
    EXPECT_EQ(office.GETALIGNMENT(), 0);
    EXPECT_EQ(recorder.traffic, (Traffic{"W Selection.ParagraphFormat.Alignment=2",
                                         "R Selection.ParagraphFormat.Alignment"}));
}

} // namespace
