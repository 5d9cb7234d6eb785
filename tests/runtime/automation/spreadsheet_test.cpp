/*
 * Drives the spreadsheet automation object created under the name Excel.Application through text
 * commands, and checks what cells, ranges, sheets and workbooks read back and what their saved
 * files hold. Each test builds its own Spreadsheet session, and some build a second one to reopen
 * a file afresh. run and get return a result as text, put and set write a property, and each
 * command the session refuses adds one entry to its errors. Input files come from openpyxl, a
 * hand-zipped package, writeBiff8 or plain streams, and openpyxl in a separate Python process
 * reads back each saved file. The container and servers members report which files the session has
 * shown to the user.
 */
#include "automation_session.h"
#include "biff8_writer.h"
#include "python_reader.h"
#include "runtime/automation/cell_format.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using automation_test::lines;
using automation_test::runPython;
using automation_test::TempFolder;

// Each instance opens its own session under the Excel.Application name, so a test that needs a
// second, independent application simply makes another.
struct Spreadsheet : AutomationSession {
    Spreadsheet() : AutomationSession("Excel.Application") {}
};

// Wraps a path in double quotes so that it passes as one string argument inside a command such as
// Workbooks.Open(...); the path itself is not escaped.
std::string quoted(const std::filesystem::path& path) {
    return "\"" + path.string() + "\"";
}

TEST(Spreadsheet, StoresEntriesAsNumbersOrTextsAndNeverEvaluatesThem) {
    Spreadsheet excel;
    excel.run("Workbooks.Add");
    // Each entry pairs the text typed into a cell with the Value read back; the read form uses a
    // decimal comma, so 12.5 typed reads as 12,5.
    struct Entry {
        const char* written;
        const char* read;
    };
    const Entry entries[] = {{"12", "12"},
                             {"12.5", "12,5"},
                             {"-3", "-3"},
                             {"=SUM(A1:A2)", "=SUM(A1:A2)"},
                             {"007", "007"},
                             {"12345678901234567", "12345678901234567"},
                             {"15.10.2024", "15.10.2024"},
                             {"12,5", "12,5"},
                             {"Čop Ćirić Žana Šimić Đurđa", "Čop Ćirić Žana Šimić Đurđa"},
                             {"", ""}};
    // Entries go down column A from row 1, so the formula lands in A4 and the empty entry in A10.
    int row = 1;
    for (const Entry& entry : entries) {
        excel.run("Cells(" + std::to_string(row) + ",1).Select");
        excel.put("ActiveCell.FormulaR1C1", entry.written);
        // The formula in A4 reads back as its own text, not as the sum of A1 and A2.
        EXPECT_EQ(excel.run("ActiveCell.Value"), entry.read) << entry.written;
        ++row;
    }
    // Only the first three are numbers: a number format shows them, not the texts.
    excel.put("Range(\"A1:A8\").NumberFormat", "0.00");
    // A2 holds the number 12.5, so the 0.00 format shows it as 12,50, while the text 007 in A5
    // shows unchanged.
    EXPECT_EQ(excel.run("Range(\"A2\").Text"), "12,50");
    EXPECT_EQ(excel.run("Range(\"A5\").Text"), "007");
    // The number format changes only Text; Value stays 12.
    EXPECT_EQ(excel.run("Range(\"A1\").Value"), "12");
}

TEST(Spreadsheet, ReadsCellsOfAnXlsxFileAsShown) {
    TempFolder folder;
    const auto file = folder / "popis.xlsx";
    // openpyxl writes the workbook into the temporary folder, and the script receives the file
    // path as sys.argv[1].
    const auto made = runPython(R"(
import sys, datetime, openpyxl
book = openpyxl.Workbook()
sheet = book.active
sheet.title = "Prvi"
sheet["B2"] = "15.10.2024"
sheet["C2"] = datetime.date(2024, 10, 15)
sheet["C2"].number_format = "dd.mm.yyyy"
sheet["D2"] = "Čop"
sheet["E2"] = "Ćirić Žana Šimić Đurđa"
sheet["H2"] = 12
sheet["I2"] = 12.5
sheet["F2"] = datetime.datetime(2024, 10, 15, 13, 45)
second = book.create_sheet("Drugi")
second["A1"] = "na drugom listu"
book.save(sys.argv[1])
)",
                                {file.string()});
    // If the script fails, the test stops here and prints the script's error output, since no file
    // exists to open below.
    ASSERT_EQ(made.exitCode, 0) << made.errors;

    Spreadsheet excel;
    excel.run("Workbooks.Open(" + quoted(file) + ")");
    excel.run("Sheets(1).Select");
    // B2 is typed text and C2 a real date with a dd.mm.yyyy format, yet both read the same. F2 is
    // a date and time with no format of its own and reads with seconds. G2 was never written and
    // reads empty.
    const std::pair<const char*, const char*> cells[] = {{"B2", "15.10.2024"},
                                                         {"C2", "15.10.2024"},
                                                         {"D2", "Čop"},
                                                         {"E2", "Ćirić Žana Šimić Đurđa"},
                                                         {"H2", "12"},
                                                         {"I2", "12,5"},
                                                         {"F2", "15.10.2024 13:45:00"},
                                                         {"G2", ""}};
    // Each cell is selected first and then read through ActiveCell, so the check covers selecting
    // as well as reading.
    for (const auto& [cell, shown] : cells) {
        excel.run("Range(\"" + std::string(cell) + "\").Select");
        EXPECT_EQ(excel.run("ActiveCell.Value"), shown) << cell;
    }
    // The sheet added by create_sheet also counts, and the sheet named Prvi keeps index 1.
    EXPECT_EQ(excel.run("Sheets.Count"), "2");
    excel.run("Sheets(2).Select");
    EXPECT_EQ(excel.run("ActiveSheet.Name"), "Drugi");
    EXPECT_EQ(excel.run("Range(\"A1\").Value"), "na drugom listu");
    EXPECT_EQ(excel.run("Sheets(\"Prvi\").Index"), "1");
}

// A workbook written by hand with every kind of cell a file may hold: shared texts (whole and
// in runs), a text in the cell itself, a formula's text, an error, a truth value, a date of a
// workbook counted from 1904, a cell without its reference, and a shared text that is missing;
// with a column's width, a row's height and a merged area.
TEST(Spreadsheet, ReadsEveryKindOfCellOfAnXlsxFile) {
    TempFolder folder;
    const auto file = folder / "rucno.xlsx";
    const auto made = runPython(R"(
import sys, zipfile
main = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
relations = 'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
parts = {
    "xl/workbook.xml": f'<workbook {main} {relations}><workbookPr date1904="1"/>'
        '<sheets><sheet name="Prvi" sheetId="1" r:id="rId1"/></sheets></workbook>',
    "xl/_rels/workbook.xml.rels":
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Target="worksheets/list.xml" Type="worksheet"/></Relationships>',
    "xl/styles.xml": f'<styleSheet {main}><numFmts count="1">'
        '<numFmt numFmtId="164" formatCode="dd.mm.yyyy"/></numFmts>'
        '<cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="164"/></cellXfs></styleSheet>',
    "xl/sharedStrings.xml": f'<sst {main}><si><t>dijeljeni</t></si>'
        '<si><r><t>u </t></r><r><t>dijelovima</t></r></si></sst>',
    "xl/worksheets/list.xml": f'<worksheet {main}>'
        '<cols><col min="2" max="3" width="20.7109375" customWidth="1"/></cols><sheetData>'
        '<row r="1" ht="30" customHeight="1">'
        '<c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>'
        '<c t="inlineStr"><is><t>u retku Č</t></is></c>'
        '<c r="D1" t="str"><v>izračun</v></c><c r="E1" t="e"><v>#N/A</v></c>'
        '<c r="F1" t="b"><v>1</v></c><c r="G1" s="1"><v>44118</v></c>'
        '<c r="H1"><v>12.5</v></c><c r="I1" t="s"><v>7</v></c></row>'
        '</sheetData><mergeCells count="1"><mergeCell ref="A3:B3"/></mergeCells></worksheet>',
}
with zipfile.ZipFile(sys.argv[1], "w") as book:
    for name, text in parts.items():
        book.writestr(name, text.encode("utf-8"))
)",
                                {file.string()});
    ASSERT_EQ(made.exitCode, 0) << made.errors;

    Spreadsheet excel;
    excel.run("Workbooks.Open(" + quoted(file) + ")");
    EXPECT_EQ(excel.run("ActiveSheet.Name"), "Prvi");
    // Text is read here, not Value, so each cell gives its shown form: TRUE for the truth value,
    // and 15.10.2024 for serial 44118 counted from 1904, which in a 1900 workbook would fall about
    // four years earlier. C1 has no reference and lands after B1. I1 points at shared text 7 in a
    // list of two and shows nothing.
    const std::pair<const char*, const char*> shown[] = {
        {"A1", "dijeljeni"},  {"B1", "u dijelovima"}, {"C1", "u retku Č"},
        {"D1", "izračun"},    {"E1", "#N/A"},         {"F1", "TRUE"},
        {"G1", "15.10.2024"}, {"H1", "12,5"},         {"I1", ""}};
    for (const auto& [cell, text] : shown) {
        EXPECT_EQ(excel.run("Range(\"" + std::string(cell) + "\").Text"), text) << cell;
    }
    // The truth value's Value is -1, although its Text is TRUE.
    EXPECT_EQ(excel.run("Range(\"F1\").Value"), "-1");
    // The file's width of 20.7109375 covers columns B and C (min 2 to max 3), and each reads back
    // as 20, without the cells' padding.
    EXPECT_EQ(excel.run("Columns(\"B\").ColumnWidth"), "20");
    EXPECT_EQ(excel.run("Columns(\"C\").ColumnWidth"), "20");
    EXPECT_EQ(excel.run("Rows(1).RowHeight"), "30");
    // Only A3:B3 is merged, and A4:B4 reports 0, so the answer depends on the range asked about.
    EXPECT_EQ(excel.run("Range(\"A3:B3\").MergeCells"), "-1");
    EXPECT_EQ(excel.run("Range(\"A4:B4\").MergeCells"), "0");
}

TEST(Spreadsheet, ReadsCellsOfAnOldXlsFileAsShown) {
    TempFolder folder;
    const auto file = folder / "popis.xls";
    using automation_test::XlsCell;
    // XlsCell takes a 1-based row and column, a text or number, and a date flag: {2, 3, serial,
    // true} puts 15.10.2024 into C2 as a date-formatted number.
    automation_test::writeBiff8(
        file,
        {{"Prvi",
          {XlsCell{2, 2, std::string("15.10.2024")},
           XlsCell{2, 3, rt::automation::serialFromDate(2024, 10, 15), true},
           XlsCell{2, 4, std::string("Čop")}, XlsCell{2, 5, std::string("Ćirić Žana Šimić Đurđa")},
           XlsCell{2, 8, 12.0}, XlsCell{2, 9, 12.5}}},
         {"Drugi", {XlsCell{1, 1, std::string("na drugom listu")}}}});

    Spreadsheet excel;
    excel.run("Workbooks.Open(" + quoted(file) + ")");
    excel.run("Sheets(1).Select");
    // These are the same cells as in the openpyxl test, read the same way, so both file kinds must
    // agree; J2 lies past the written cells and reads empty.
    const std::pair<const char*, const char*> cells[] = {
        {"B2", "15.10.2024"}, {"C2", "15.10.2024"}, {"D2", "Čop"}, {"E2", "Ćirić Žana Šimić Đurđa"},
        {"H2", "12"},         {"I2", "12,5"},       {"J2", ""}};
    for (const auto& [cell, shown] : cells) {
        excel.run("Range(\"" + std::string(cell) + "\").Select");
        EXPECT_EQ(excel.run("ActiveCell.Value"), shown) << cell;
    }
    excel.run("Sheets(2).Select");
    EXPECT_EQ(excel.run("Cells(1,1).Value"), "na drugom listu");
}

TEST(Spreadsheet, ReadsCommaSeparatedListsInEitherEncoding) {
    TempFolder folder;
    // The line holds a quoted field with a comma inside, a decimal point and a leading zero. B1
    // must keep its comma, D1 becomes the number 12,5 and E1 stays the text 0123.
    const std::string line = "15.10.2024,\"Čop, Ana\",12,12.5,0123";
    {
        // The same line is written twice: once through cp with a CRLF ending, and once as it
        // stands with a bare LF.
        std::ofstream(folder / "windows.csv", std::ios::binary) << cp(line) << "\r\n";
        std::ofstream(folder / "unicode.csv", std::ios::binary) << line << "\n";
    }
    // Each file gets its own session, and both files must read identically.
    for (const char* name : {"windows.csv", "unicode.csv"}) {
        Spreadsheet excel;
        excel.run("Workbooks.Open(" + quoted(folder / name) + ")");
        EXPECT_EQ(excel.run("Range(\"A1\").Value"), "15.10.2024") << name;
        EXPECT_EQ(excel.run("Range(\"B1\").Value"), "Čop, Ana") << name;
        EXPECT_EQ(excel.run("Range(\"C1\").Value"), "12") << name;
        EXPECT_EQ(excel.run("Range(\"D1\").Value"), "12,5") << name;
        EXPECT_EQ(excel.run("Range(\"E1\").Value"), "0123") << name;
    }
}

// The separator of a list is the one its first line holds most outside quotes: a semicolon
// list whose titles quote "Prezime, ime" is read by its semicolons.
TEST(Spreadsheet, TakesTheSeparatorThatTheFirstLineHoldsOutsideQuotes) {
    // Each case is a whole file, followed by the two cells of its second line as they should read.
    const struct {
        const char* list;
        const char* a2; // the cells A2 and B2 as read
        const char* b2;
    } cases[] = {
        {"Datum;\"Prezime, ime\";Mjesto\r\n05.03.2024;\"Horvat, Ana\";Zagreb\r\n", "05.03.2024",
         "Horvat, Ana"},
        {"Datum;Prezime;Ime\r\n05.03.2024;Horvat;Ana\r\n", "05.03.2024", "Horvat"},
        {"Datum,\"Prezime; ime\",Mjesto\r\n05.03.2024,Horvat,Zagreb\r\n", "05.03.2024", "Horvat"},
        {"Datum\tPrezime\r\n05.03.2024\tHorvat\r\n", "05.03.2024", "Horvat"},
        {"Datum;Prezime, ime;Mjesto\r\n05.03.2024;Horvat, Ana;Zagreb\r\n", "05.03.2024",
         "Horvat, Ana"},
    };
    TempFolder folder;
    // In the third case the semicolon sits inside quotes, so the two commas outside win. In the
    // last case the first line holds two semicolons and one comma, so semicolons win and B2 keeps
    // its comma.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        // trunc rewrites the same file for each case, and a new session opens it each time.
        std::ofstream(folder / "lista.csv", std::ios::binary | std::ios::trunc) << c.list;
        Spreadsheet excel;
        excel.run("Workbooks.Open(" + quoted(folder / "lista.csv") + ")");
        EXPECT_EQ(excel.run("Range(\"A2\").Value"), c.a2);
        EXPECT_EQ(excel.run("Range(\"B2\").Value"), c.b2);
    }
}

// A day.month.year that its month does not have stays the text it is; nothing carries over.
TEST(Spreadsheet, ReadsAListsDayThatItsMonthLacksAsText) {
    TempFolder folder;
    std::ofstream(folder / "datumi.csv", std::ios::binary)
        << "31.04.1980,30.04.1980,29.02.2023,29.02.2024,45.13.1980\r\n";
    Spreadsheet excel;
    excel.run("Workbooks.Open(" + quoted(folder / "datumi.csv") + ")");
    // The valid dates B1 and D1 read back unchanged too, so the check is that A1, C1 and E1 do not
    // become a date that rolls into the next month, such as 01.05.1980.
    EXPECT_EQ(excel.run("Range(\"A1\").Value"), "31.04.1980");
    EXPECT_EQ(excel.run("Range(\"B1\").Value"), "30.04.1980");
    EXPECT_EQ(excel.run("Range(\"C1\").Value"), "29.02.2023");
    EXPECT_EQ(excel.run("Range(\"D1\").Value"), "29.02.2024");
    EXPECT_EQ(excel.run("Range(\"E1\").Value"), "45.13.1980");
}

TEST(Spreadsheet, SavesAWorkbookThatAnIndependentReaderReads) {
    TempFolder folder;
    const auto file = folder / "izvoz.xlsx";
    Spreadsheet excel;
    excel.run("Workbooks.Add");
    excel.put("Sheets(1).Name", "Davatelji ČĆŽŠĐ");
    excel.run("Range(\"A1\").Select");
    excel.put("ActiveCell.FormulaR1C1", "Prezime i ime");
    // Bold goes on the selection, which is still A1; openpyxl must report True for A1 and False
    // for A2.
    excel.put("Selection.Font.Bold", "1");
    excel.run("Range(\"A2\").Select");
    excel.put("ActiveCell.FormulaR1C1", "Čop Ćirić Žana Šimić Đurđa");
    excel.run("Range(\"B2\").Select");
    excel.put("ActiveCell.FormulaR1C1", "42");
    excel.put("Range(\"C2\").FormulaR1C1", "1234.5");
    // C2 gets a thousands-grouping format, and openpyxl must find the format code unchanged.
    excel.put("Range(\"C2\").NumberFormat", "#,##0.00");
    excel.put("Columns(\"A\").ColumnWidth", "30");
    excel.put("Range(\"A1\").Font.Name", "Arial");
    excel.put("Range(\"A1\").Font.Size", "14");
    // The alignment is written as its numeric constant, and openpyxl reads it back as center.
    excel.put("Range(\"A1\").HorizontalAlignment", "-4108");
    excel.run("ActiveWorkbook.SaveAs(" + quoted(file) + ")");
    // SaveAs must not add an error, and afterwards the workbook takes the file's name.
    ASSERT_TRUE(excel.errors.empty());
    EXPECT_EQ(excel.run("ActiveWorkbook.Name"), "izvoz.xlsx");

    const auto read = runPython(R"(
import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheet = book.active
print(sheet.title)
for ref in ("A1", "A2", "B2", "C2"):
    print(ref, repr(sheet[ref].value))
print("bold", sheet["A1"].font.b, sheet["A2"].font.b)
print("font", sheet["A1"].font.name, sheet["A1"].font.sz)
print("align", sheet["A1"].alignment.horizontal)
print("width", sheet.column_dimensions["A"].width)
print("format", sheet["C2"].number_format)
)",
                                {file.string()});
    ASSERT_EQ(read.exitCode, 0) << read.errors;
    // openpyxl gives 42 and 1234.5 without quotes, as numbers, the texts with repr quotes, and the
    // 14-point size as 14.0.
    EXPECT_EQ(lines(read.output),
              (std::vector<std::string>{"Davatelji ČĆŽŠĐ", "A1 'Prezime i ime'",
                                        "A2 'Čop Ćirić Žana Šimić Đurđa'", "B2 42", "C2 1234.5",
                                        "bold True False", "font Arial 14.0", "align center",
                                        "width 30.7109375", "format #,##0.00"}));
    // The file holds the width with the padding of the cells; read back it is 30 again.
    Spreadsheet again;
    again.run("Workbooks.Open(" + quoted(file) + ")");
    EXPECT_EQ(again.run("Columns(\"A\").ColumnWidth"), "30");
    // In the reopened workbook C2 shows the #,##0.00 format with a dot for thousands and a comma
    // for decimals.
    EXPECT_EQ(again.run("Range(\"C2\").Text"), "1.234,50");
    // Bold reads back as -1, the same value this session gives for other truths.
    EXPECT_EQ(again.run("Range(\"A1\").Font.Bold"), "-1");
}

TEST(Spreadsheet, ACellFormattedAsTextKeepsTheTextThatLooksLikeANumber) {
    TempFolder folder;
    const auto file = folder / "tekst.xlsx";
    Spreadsheet excel;
    excel.run("Workbooks.Add");
    struct Case {
        const char* cell;
        const char* format; // empty: the cell keeps its general format
        const char* written;
        const char* read; // as openpyxl gives the cell: its type and value
    };
    // The A cells are formatted as text and keep every input exactly, including signs, leading
    // zeros, exponents and spaces. The B cells keep the general format, so the same inputs become
    // numbers: +385… loses its plus, 1e5 becomes 100000 and " 42 " is trimmed. " 4 2" has an inner
    // space and stays text.
    const Case cases[] = {
        {"A1", "@", "+385912345678", "s '+385912345678'"},
        {"A2", "@", "0912345678", "s '0912345678'"},
        {"A3", "@", "1e5", "s '1e5'"},
        {"A4", "@", "01234567890", "s '01234567890'"},
        {"A5", "@", "42", "s '42'"},
        {"A6", "@", "  Zagreb", "s '  Zagreb'"},
        {"A7", "@", "12.50", "s '12.50'"},
        {"A8", "@", "-7", "s '-7'"},
        {"A9", "@", " 42", "s ' 42'"},
        {"B1", "", "+385912345678", "n 385912345678"},
        {"B3", "", "1e5", "n 100000"},
        {"B5", "", "42", "n 42"},
        {"B7", "", "12.50", "n 12.5"},
        {"B8", "", "-7", "n -7"},
        {"B9", "", " 42 ", "n 42"},
        {"B10", "", " 4 2", "s ' 4 2'"},
    };
    for (const Case& c : cases) {
        const std::string range = std::string("Range(\"") + c.cell + "\")";
        // The format is put before the value, so the value arrives in a cell that is already text.
        if (*c.format != '\0') {
            excel.put(range + ".NumberFormat", c.format);
        }
        excel.put(range + ".Value", c.written);
    }
    // Read back through the automation, the text cell still shows its plus sign.
    EXPECT_EQ(excel.run("Range(\"A1\").Value"), "+385912345678");
    excel.run("ActiveWorkbook.SaveAs(" + quoted(file) + ")");
    ASSERT_TRUE(excel.errors.empty());

    // The script turns a whole float such as 42.0 into 42, so numbers print the same whether the
    // file stores them as integers or floats. data_type is s for text and n for a number.
    std::string script =
        "import sys, openpyxl\nsheet = openpyxl.load_workbook(sys.argv[1]).active\n"
        "for ref in sys.argv[2:]:\n"
        "    c = sheet[ref]\n"
        "    v = int(c.value) if isinstance(c.value, float) and c.value.is_integer()"
        " else c.value\n"
        "    print(c.data_type, repr(v))\n";
    // The file path comes first and then each cell in case order, so the printed lines line up
    // with expected.
    std::vector<std::string> arguments{file.string()};
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        arguments.emplace_back(c.cell);
        expected.emplace_back(c.read);
    }
    const auto read = runPython(script, arguments);
    ASSERT_EQ(read.exitCode, 0) << read.errors;
    EXPECT_EQ(lines(read.output), expected);
}

TEST(Spreadsheet, AColumnOrRowFormattedAsTextKeepsItsFormatInItsFile) {
    TempFolder folder;
    const auto file = folder / "podloga.xlsx";
    {
        Spreadsheet maker;
        maker.run("Workbooks.Add");
        // The column and row formats are saved with no cell written. They must survive in the file
        // and shape cells typed after it is reopened.
        maker.put("Columns(\"C\").NumberFormat", "@");
        maker.put("Rows(3).NumberFormat", "@");
        maker.run("ActiveWorkbook.SaveAs(" + quoted(file) + ")");
        ASSERT_TRUE(maker.errors.empty());
    }
    Spreadsheet excel;
    excel.run("Workbooks.Open(" + quoted(file) + ")");
    struct Case {
        const char* cell;
        const char* written;
        const char* read;
    };
    // C7, C8 and C9 lie in column C and D3 lies in row 3, so they keep the typed text. D4 and E7
    // lie outside both and become numbers, so E7 reads as 12,5.
    const Case cases[] = {
        {"C7", "12.50", "12.50"}, {"C8", "-7", "-7"}, {"C9", " 42", " 42"},
        {"D3", "-7", "-7"},       {"D4", "-7", "-7"}, {"E7", "12.50", "12,5"},
    };
    for (const Case& c : cases) {
        excel.put(std::string("Range(\"") + c.cell + "\").Value", c.written);
        EXPECT_EQ(excel.run(std::string("Range(\"") + c.cell + "\").Value"), c.read) << c.cell;
    }
    EXPECT_EQ(excel.run("Range(\"D4\").Value"), "-7"); // a number: it reads the same
    excel.run("ActiveWorkbook.Save");
    ASSERT_TRUE(excel.errors.empty());
    const auto read = runPython(R"(
import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).active
for ref in ("C7", "C8", "C9", "D3", "D4", "E7"):
    print(ref, sheet[ref].data_type, repr(sheet[ref].value))
)",
                                {file.string()});
    ASSERT_EQ(read.exitCode, 0) << read.errors;
    // openpyxl finds the same split in the saved file: s for the four text cells and n for D4 and
    // E7.
    EXPECT_EQ(lines(read.output),
              (std::vector<std::string>{"C7 s '12.50'", "C8 s '-7'", "C9 s ' 42'", "D3 s '-7'",
                                        "D4 n -7", "E7 n 12.5"}));
}

// Each property a range is written by reads back as written, on every cell of the range;
// widths and heights beyond what a sheet has are refused.
TEST(Spreadsheet, ARangeTakesEachPropertyItIsWrittenBy) {
    Spreadsheet excel;
    excel.run("Workbooks.Add");
    // Each property is put on the whole of B2:C3 and read from its far corner C3, so a write that
    // reached only the first cell would fail.
    const struct {
        const char* property;
        const char* written;
        const char* read;
    } cases[] = {
        {"Value", "7", "7"},
        {"Value2", "8", "8"},
        {"Formula", "=A1", "=A1"},
        {"FormulaR1C1", "tekst", "tekst"},
        {"FormulaLocal", "12,5", "12,5"},
        {"NumberFormat", "0.00", "0.00"},
        {"HorizontalAlignment", "-4108", "-4108"},
        {"VerticalAlignment", "-4160", "-4160"},
        {"WrapText", "1", "-1"},
        {"ColumnWidth", "12", "12"},
        {"RowHeight", "20", "20"},
    };
    // The cases run in order on the same range, so the 0.00 format is still in place when Value is
    // cleared below. WrapText written as 1 reads back as -1.
    for (const auto& c : cases) {
        excel.put(std::string("Range(\"B2:C3\").") + c.property, c.written);
        EXPECT_EQ(excel.run(std::string("Range(\"C3\").") + c.property), c.read) << c.property;
    }
    // Merging and unmerging are both read back from the range itself.
    excel.put("Range(\"B2:C3\").MergeCells", "1");
    EXPECT_EQ(excel.run("Range(\"B2:C3\").MergeCells"), "-1");
    excel.put("Range(\"B2:C3\").MergeCells", "0");
    EXPECT_EQ(excel.run("Range(\"B2:C3\").MergeCells"), "0");
    excel.put("Range(\"B2:C3\").Value", "");
    EXPECT_EQ(excel.run("Range(\"C3\").Formula"), "");
    EXPECT_EQ(excel.run("Range(\"C3\").NumberFormat"), "0.00") << "the format stays";
    // 500 is beyond any width or height a sheet allows, and Naziv is not a property. Each refused
    // set adds exactly one error.
    for (const char* refused :
         {"Range(\"B2\").ColumnWidth", "Range(\"B2\").RowHeight", "Range(\"B2\").Naziv"}) {
        const std::size_t before = excel.errors.size();
        excel.set(refused, "500");
        EXPECT_EQ(excel.errors.size(), before + 1) << refused;
    }
    // The refused writes leave B2's earlier width of 12 and height of 20 untouched.
    EXPECT_EQ(excel.run("Range(\"B2\").ColumnWidth"), "12");
    EXPECT_EQ(excel.run("Range(\"B2\").RowHeight"), "20");
}

TEST(Spreadsheet, AWorkbookSavedUnderTheFileOfAnotherLetsTheOtherGo) {
    TempFolder folder;
    const auto file = folder / "popis.xlsx";
    Spreadsheet excel;
    excel.run("Workbooks.Add");
    excel.put("Range(\"A1\").Value", "prvi");
    excel.put("Range(\"B1\").Value", "samo u prvom");
    excel.run("ActiveWorkbook.SaveAs(" + quoted(file) + ")");
    // A second workbook is saved over the file that the first one holds.
    excel.run("Workbooks.Add");
    excel.put("Range(\"A1\").Value", "drugi");
    excel.run("ActiveWorkbook.SaveAs(" + quoted(file) + ")");
    // The first workbook is let go rather than kept alongside, so one workbook remains.
    EXPECT_EQ(excel.run("Workbooks.Count"), "1");
    excel.run("Workbooks.Open(" + quoted(file) + ")");
    EXPECT_EQ(excel.run("Range(\"A1\").Value"), "drugi");
    // B1 existed only in the first workbook, so an empty B1 shows that the file now holds the
    // second workbook alone.
    EXPECT_EQ(excel.run("Range(\"B1\").Value"), "");
    EXPECT_TRUE(excel.errors.empty());
}

TEST(Spreadsheet, InsertsRowsAndColumnsAndAddsSheets) {
    Spreadsheet excel;
    excel.run("Workbooks.Add");
    excel.put("Range(\"A1\").FormulaR1C1", "prvi");
    excel.put("Range(\"A2\").FormulaR1C1", "drugi");
    excel.run("Rows(2).Select");
    // Inserting at the selected row 2 moves drugi down to row 3 and leaves row 2 empty.
    excel.run("Selection.Insert(-4121)");
    EXPECT_EQ(excel.run("Range(\"A2\").Value"), "");
    EXPECT_EQ(excel.run("Range(\"A3\").Value"), "drugi");
    excel.run("Columns(\"A\").Select");
    // Inserting at the selected column A moves prvi right into B1.
    excel.run("Selection.Insert(-4161)");
    EXPECT_EQ(excel.run("Range(\"B1\").Value"), "prvi");
    excel.run("Sheets.Add");
    excel.run("Sheets.Add");
    // Both added sheets join the first one. The active sheet has index 1, so each new sheet goes
    // in front.
    EXPECT_EQ(excel.run("Sheets.Count"), "3");
    EXPECT_EQ(excel.run("ActiveSheet.Index"), "1");
    // A name of exactly 31 characters is accepted and reads back whole.
    excel.put("Sheets(3).Name", std::string(40, 'x').substr(0, 31));
    EXPECT_EQ(excel.run("Sheets(3).Name"), std::string(31, 'x'));
}

TEST(Spreadsheet, ReplacesGoesToCopiesAndPastesWithinTheApplication) {
    Spreadsheet excel;
    excel.run("Workbooks.Add");
    excel.put("Range(\"A1\").FormulaR1C1", "Zagreb");
    excel.put("Range(\"A2\").FormulaR1C1", "zagreb");
    // The last argument decides whether case matters: with 1, only the lowercase A2 matches.
    excel.run("Cells.Replace(\"zagreb\",\"Split\",1,1,1)");
    EXPECT_EQ(excel.run("Range(\"A1\").Value"), "Zagreb");
    EXPECT_EQ(excel.run("Range(\"A2\").Value"), "Split");
    // With 0, case is ignored, so A1's Zagreb now matches; A2 already holds Split.
    excel.run("Cells.Replace(\"zagreb\",\"Rijeka\",1,1,0)");
    EXPECT_EQ(excel.run("Range(\"A1\").Value"), "Rijeka");
    // Goto makes C5 the active cell, which the next put writes to.
    excel.run("Application.Goto(\"C5\")");
    excel.put("ActiveCell.FormulaR1C1", "ovdje");
    EXPECT_EQ(excel.run("Range(\"C5\").Value"), "ovdje");
    excel.run("Range(\"A1:A2\").Select");
    excel.run("Selection.Copy");
    excel.run("Range(\"D1\").Select");
    // Pasting at D1 copies both rows, so A2's Split reaches D2.
    excel.run("ActiveSheet.Paste");
    EXPECT_EQ(excel.run("Range(\"D2\").Value"), "Split");
    // ActiveCell is still D1, so an offset of 3 rows and 1 column reaches E4.
    excel.put("ActiveCell.Offset(3,1).FormulaR1C1", "pomak");
    EXPECT_EQ(excel.run("Range(\"E4\").Value"), "pomak");
}

TEST(Spreadsheet, AnswersWhatItDoesNotOfferAsAnAutomationError) {
    Spreadsheet excel;
    excel.run("Workbooks.Add");
    for (const char* name :
         {"Charts.Add", "Application.Run(\"Makro\")", "Selection.AutoFormat(1,1,1,1,1,1,1)",
          "ActiveSheet.PrintOut(,,1,,,,,)", "Range(\"A1\").Nothing"}) {
        // Charts, macros, auto-formatting, printing and an unknown property are not offered. Each
        // get returns an empty string and adds exactly one error.
        const std::size_t before = excel.errors.size();
        EXPECT_EQ(excel.get(name), "") << name;
        EXPECT_EQ(excel.errors.size(), before + 1) << name;
    }
    const std::size_t before = excel.errors.size();
    // Writing a chart property is refused in the same way, with one error.
    excel.set("ActiveChart.ChartType", "51");
    EXPECT_EQ(excel.errors.size(), before + 1);
}

TEST(Spreadsheet, RefusesToSaveWithAPasswordAndWritesNothing) {
    TempFolder folder;
    const auto file = folder / "tajno.xlsx";
    Spreadsheet excel;
    excel.run("Workbooks.Add");
    // The third argument is the password. The call is refused with one error, and no file appears.
    excel.get("Application.ActiveWorkbook.SaveAs(" + quoted(file) + ",51,\"lozinka\",1,\"\",0,1)");
    EXPECT_EQ(excel.errors.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(file));
    // The same arguments with an empty password write the file.
    excel.run("Application.ActiveWorkbook.SaveAs(" + quoted(file) + ",51,\"\",1,\"\",0,1)");
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST(Spreadsheet, OpensAnOpenWorkbookOnceAndSavesUnderAnOldExtension) {
    TempFolder folder;
    const auto file = folder / "kopija.XLS";
    Spreadsheet excel;
    excel.run("Workbooks.Add");
    excel.put("Range(\"A1\").FormulaR1C1", "predložak");
    excel.run("ActiveWorkbook.SaveAs(" + quoted(file) + ")");
    // Opening the file that the active workbook was just saved to does not add a second workbook.
    excel.run("Workbooks.Open(" + quoted(file) + ")");
    EXPECT_EQ(excel.run("Workbooks.Count"), "1");
    Spreadsheet other;
    // A separate session opens the file under a name that differs only in case and finds the saved
    // cell.
    other.run("Workbooks.Open(" + quoted(folder / "KOPIJA.xls") + ")");
    EXPECT_EQ(other.run("Range(\"A1\").Value"), "predložak");
}

TEST(Spreadsheet, AVisibleApplicationShowsWhatTheUserHasNotSeen) {
    TempFolder folder;
    Spreadsheet excel;
    // Visible is set before any workbook exists.
    excel.put("Visible", "1");
    excel.run("Workbooks.Add");
    excel.put("Range(\"A1\").FormulaR1C1", "za korisnika");
    // Presenting writes the unsaved workbook to a file shown to the user; openpyxl below checks
    // that this file holds A1.
    excel.container.presentDocuments();
    ASSERT_EQ(excel.servers.shown->size(), 1u);
    const auto shownFile = excel.servers.shown->front();
    const auto read = runPython(
        "import sys, openpyxl\nprint(openpyxl.load_workbook(sys.argv[1]).active['A1'].value)",
        {shownFile.string()});
    EXPECT_EQ(read.output, "za korisnika\n") << read.errors;
    // Nothing has changed since, so a second presentation shows nothing new.
    excel.container.presentDocuments();
    EXPECT_EQ(excel.servers.shown->size(), 1u);
    std::filesystem::remove(shownFile);

    const auto saved = folder / "spremljeno.xlsx";
    excel.run("ActiveWorkbook.SaveAs(" + quoted(saved) + ")");
    // Deactivating after SaveAs shows the saved file itself as the second entry.
    excel.container.deactivate();
    ASSERT_EQ(excel.servers.shown->size(), 2u);
    EXPECT_EQ(excel.servers.shown->back(), saved);
}

TEST(Spreadsheet, BecomingVisibleShowsTheOpenWorkbook) {
    TempFolder folder;
    const auto file = folder / "popis.xlsx";
    {
        Spreadsheet maker;
        maker.run("Workbooks.Add");
        maker.run("ActiveWorkbook.SaveAs(" + quoted(file) + ")");
    }
    Spreadsheet excel;
    excel.run("Workbooks.Open(" + quoted(file) + ")");
    // Opening a workbook shows nothing while the application is invisible.
    EXPECT_TRUE(excel.servers.shown->empty());
    excel.put("Visible", "1");
    ASSERT_EQ(excel.servers.shown->size(), 1u);
    EXPECT_EQ(excel.servers.shown->front(), file);
    // Setting Visible again adds no second entry for the same workbook.
    excel.put("Visible", "1");
    EXPECT_EQ(excel.servers.shown->size(), 1u);
}

TEST(Spreadsheet, AnInvisibleApplicationShowsNothing) {
    Spreadsheet excel;
    excel.run("Workbooks.Add");
    excel.put("Range(\"A1\").FormulaR1C1", "x");
    // Visible was never set, so deactivating shows nothing, even with an unsaved cell.
    excel.container.deactivate();
    EXPECT_TRUE(excel.servers.shown->empty());
}

} // namespace
