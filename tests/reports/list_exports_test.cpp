// The data view's exports of its rows, into a spreadsheet and into a word-processor document,
// with and without a template of the folder Podloge, read back with python3-openpyxl and
// python3-docx (the workbook also with the program's own reader).

#include "python_reader.h"
#include "reports/view/list_exports.h"
#include "reports/view/spreadsheet_cells.h"
#include "runtime/automation/cell_format.h"
#include "runtime/automation/workbook_files.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/date.h"
#include "test_servers.h"
#include "tests/runtime/files/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using automation_test::lines;
using automation_test::runPython;
using reports::QxlistRow;
using vomar::office::MSEXCELCLASS;
using vomar::office::MSWORDCLASS;

constexpr int excelControl = 3;
constexpr int wordControl = 4;

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

// The current folder for one test.
struct Folder {
    automation_test::TempFolder folder;
    CurrentFolder current{folder.path()};
};

struct Office {
    automation_test::RecordingRegistry servers;
    automation_test::TestWindow window{servers.registry};
    Office() {
        window.addContainer(excelControl);
        window.addContainer(wordControl);
    }
};

QxlistRow row(std::vector<std::string> cells) {
    QxlistRow r;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        r.A[k] = cp(cells[k]);
    }
    return r;
}

const std::vector<QxlistRow> listRows = {
    row({"1", "  Čakovec", "  12", "=1+1", "  0123", "", "", "", "", "", "", "", "", "n"}),
    row({"2", "", "  -3.50", "+385 91", "@x", "", "", "", "", "", "", "", "m"}),
};

// The day number of a date, as a list cell holds it.
std::string dayText(int year, int month, int day) {
    return std::to_string(rt::dayNumberOf(year, month, day));
}

// A layout whose list shows dates in column F (as the shipped layouts do) and in column G
// with the year first; column titles for A to F.
QxispisRecord spreadsheetLayout() {
    QxispisRecord layout{};
    layout.COLBROJ = 6;
    const char* titles[] = {"Rb.", "Mjesto", "Iznos", "Telefon", "Šifra", "Datum"};
    for (int k = 0; k < 6; ++k) {
        layout.COLNAZIV[k] = cp(titles[k]);
    }
    layout.COLPICTURE[5] = "@d06.b";
    layout.COLPICTURE[6] = "@d10-";
    return layout;
}

// Rows of every kind of cell: numbers with blanks around them, texts that look like numbers,
// formulas, a mobile number with its plus, dates as day numbers, as shown texts, none (0) and
// before March 1900.
const std::vector<QxlistRow> spreadsheetRows = {
    row({"1", "  Čakovec", "  12", "=1+1", "  0123", dayText(2024, 10, 15), dayText(1999, 1, 2), "",
         "", "", "", "", "", "n"}),
    row({"2", "", "  -3.50", "+385 91", "@x", "0", "", "", "", "", "", "", "m"}),
    row({"3", "12.50", "-7", " 42", "1e5", " 15.10.2024", "", "", "", "", "", "", ""}),
    row({"4", "", "", "+385911234567", "5.", dayText(1900, 1, 5), "", "", "", "", "", "", ""}),
};

const std::vector<std::string> spreadsheetCells = {
    "A1", "A6", "B6", "F6", "G6", "A7", "B7", "C7", "D7", "E7", "F7", "G7",  "M7",  "N7",
    "B8", "C8", "D8", "E8", "F8", "M8", "B9", "C9", "D9", "E9", "F9", "D10", "E10", "F10"};

// Each cell as "<ref> <kind> <value>": kind s (text), n (number), d (date, its value the day
// and its number format), - (empty), read by an independent reader (openpyxl).
std::vector<std::string> readCellsIndependently(const std::string& file,
                                                const std::vector<std::string>& refs) {
    std::vector<std::string> arguments{file};
    arguments.insert(arguments.end(), refs.begin(), refs.end());
    const auto read = runPython(R"(
import sys, datetime, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).active
for ref in sys.argv[2:]:
    cell = sheet[ref]
    value = cell.value
    if value is None:
        print(ref, "-")
    elif isinstance(value, datetime.datetime):
        print(ref, "d", value.date().isoformat(), cell.number_format)
    elif isinstance(value, str):
        print(ref, "s", value)
    else:
        print(ref, "n", int(value) if float(value).is_integer() else value)
)",
                                arguments);
    EXPECT_EQ(read.exitCode, 0) << read.errors;
    return lines(read.output);
}

// The same through the program's own reader.
std::vector<std::string> readCellsOurselves(const std::string& file,
                                            const std::vector<std::string>& refs) {
    const rt::automation::Workbook book = rt::automation::readWorkbook(file);
    const auto& sheet = *book.active();
    std::vector<std::string> result;
    for (const std::string& ref : refs) {
        rt::automation::CellRect where;
        EXPECT_TRUE(rt::automation::parseCellRect(ref, where));
        const rt::automation::Cell* cell = sheet.find(where.top, where.left);
        if (cell == nullptr || cell->kind == rt::automation::CellKind::empty) {
            result.push_back(ref + " -");
        } else if (cell->kind == rt::automation::CellKind::text) {
            result.push_back(ref + " s " + rt::cp1250ToUtf8(cell->text));
        } else if (rt::automation::isDateFormat(cell->style.numberFormat)) {
            int year = 0, month = 0, day = 0;
            rt::automation::dateFromSerial(cell->number, year, month, day);
            char date[16];
            std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
            result.push_back(ref + " d " + date + " " + cell->style.numberFormat);
        } else {
            char number[32];
            std::snprintf(number, sizeof number, "%.15g", cell->number);
            result.push_back(ref + " n " + number);
        }
    }
    return result;
}

void expectCells(const std::string& file, const std::vector<std::string>& refs,
                 const std::vector<std::string>& expected) {
    EXPECT_EQ(readCellsIndependently(file, refs), expected);
    EXPECT_EQ(readCellsOurselves(file, refs), expected);
}

TEST(SpreadsheetExport, NewWorkbookHoldsKeyTitlesDatesNumbersAndTextsNeverFormulas) {
    Folder here;
    Office office;
    MSEXCELCLASS excel;
    const std::string file =
        reports::exportToSpreadsheet(excel, &office.window, excelControl, "Solvara_ZUPANIJE ",
                                     spreadsheetRows, spreadsheetLayout());
    EXPECT_EQ(file, (std::filesystem::current_path() / "Solvara_ZUPANIJE.xlsx").string());
    expectCells(file, spreadsheetCells,
                {
                    "A1 s Solvara_ZUPANIJE",
                    "A6 s Rb.",
                    "B6 s Mjesto",
                    "F6 s Datum",
                    "G6 -", // the layout has no title there
                    "A7 n 1",
                    "B7 s   Čakovec",
                    "C7 n 12",
                    "D7 s =1+1",
                    "E7 s   0123",
                    "F7 d 2024-10-15 dd.mm.yyyy",
                    "G7 d 1999-01-02 yyyy-mm-dd",
                    "M7 -",
                    "N7 -", // column 14 is not exported
                    "B8 -",
                    "C8 n -3.5",
                    "D8 s +385 91",
                    "E8 s @x",
                    "F8 -", // no date
                    "M8 s m",
                    "B9 n 12.5",
                    "C9 n -7",
                    "D9 n 42",
                    "E9 s 1e5",
                    "F9 d 2024-10-15 dd.mm.yyyy", // a date the list holds as its text
                    "D10 s +385911234567",        // a mobile number keeps its plus
                    "E10 s 5.",
                    "F10 s 05.01.1900", // before the spreadsheet's calendar holds
                });
    // Shown in the desktop's office program as soon as it is written.
    ASSERT_EQ(office.servers.shown->size(), 1u);
    EXPECT_EQ(office.servers.shown->front(), std::filesystem::path(file));
}

TEST(SpreadsheetExport, TemplateKeepsItsFirstSixRowsAndItsTextColumnsUnderTheKey) {
    Folder here;
    std::filesystem::create_directory("Podloge");
    {
        Office maker;
        MSEXCELCLASS excel;
        excel.INIT(&maker.window, excelControl, 1, 1, 0);
        excel.CREATEFILE();
        excel.ASSIGN("A1", cp("Društvo Crvenog križa"));
        excel.ASSIGN("A6", "Rb.");
        excel.ASSIGN("C6", "Iznos");
        excel.SETNUMBERFORMAT("B:D", "@"); // these columns hold texts
        excel.SAVE((std::filesystem::current_path() / "Podloge" / "Solvara_ZUPANIJE.XLS").string());
    }
    Office office;
    MSEXCELCLASS excel;
    const std::string file =
        reports::exportToSpreadsheet(excel, &office.window, excelControl, "Solvara_ZUPANIJE",
                                     spreadsheetRows, spreadsheetLayout());
    EXPECT_EQ(file, (std::filesystem::current_path() / "Solvara_ZUPANIJE.xlsx").string());
    expectCells(file, {"A1", "A6", "B6", "C6", "A7", "B7", "C7", "C8", "B9", "C9", "D9", "F9"},
                {
                    "A1 s Društvo Crvenog križa",
                    "A6 s Rb.",
                    "B6 -", // the template's row 6 stands as it is
                    "C6 s Iznos",
                    "A7 n 1",
                    "B7 s   Čakovec",
                    "C7 s   12", // a column of texts keeps every value as it stands
                    "C8 s   -3.50",
                    "B9 s 12.50",
                    "C9 s -7",
                    "D9 s  42",
                    "F9 d 2024-10-15 dd.mm.yyyy",
                });
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::current_path() / "Podloge" /
                                        "Solvara_ZUPANIJE.XLS"));
}

TEST(SpreadsheetExport, AKeyIsAFileNameInTheCurrentFolderOnly) {
    Folder here;
    Office office;
    MSEXCELCLASS excel;
    const std::string file = reports::exportToSpreadsheet(
        excel, &office.window, excelControl, "../Popis/ZUP:1", listRows, spreadsheetLayout());
    EXPECT_EQ(file, (std::filesystem::current_path() / ".._Popis_ZUP_1.xlsx").string());
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST(SpreadsheetCells, DatePicturesGiveTheirNumberFormats) {
    struct Case {
        const char* picture;
        const char* format;
    };
    const Case cases[] = {
        {"@d06.b", "dd.mm.yyyy"}, {"@D6", "d/mm/yyyy"},  {"@d5.", "d.mm.yy"},
        {"@d10-", "yyyy-mm-dd"},  {"@d3", "dd.mm.yyyy"}, {"@n6", "dd.mm.yyyy"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reports::dateNumberFormat(c.picture), c.format) << c.picture;
    }
}

QxispisRecord documentLayout() {
    QxispisRecord layout{};
    layout.COLBROJ = 4;
    layout.COLPICTURE[2] = "@n6.2";
    return layout;
}

std::vector<std::string> readDocument(const std::string& file) {
    const auto read = runPython(R"(
import sys, docx
document = docx.Document(sys.argv[1])
print("header", repr(document.sections[0].header.paragraphs[0].text))
for paragraph in document.paragraphs:
    print(repr(paragraph.text))
)",
                                {file});
    EXPECT_EQ(read.exitCode, 0) << read.errors;
    return lines(read.output);
}

TEST(DocumentExport, WritesTheMeasuredCellsBetweenDashLinesAndTheEndLine) {
    Folder here;
    Office office;
    MSWORDCLASS word;
    const std::string file =
        reports::exportToDocument(word, &office.window, wordControl, "Solvara_ZUPANIJE", listRows,
                                  documentLayout(), cp("Društvo Crvenog križa"));
    EXPECT_EQ(std::filesystem::path(file).filename(), "Solvara_ZUPANIJE.docx");
    // Widths of the trimmed cells: 1, 7 (Čakovec), 5 (12.00 through @n6.2), 7 (+385 91),
    // 4 (0123), nothing, 1 (m, column 13): 25, plus 4 columns. Column 14 is not measured.
    const std::string dashes(25 + 4, '-');
    EXPECT_EQ(readDocument(file), (std::vector<std::string>{
                                      "header 'Društvo Crvenog križa'",
                                      "'" + dashes + "'",
                                      "''",
                                      "'" + dashes + "'",
                                      "'1|Čakovec|12.00|=1+1   |'",
                                      "'2|       |-3.50|+385 91|'",
                                      "''",
                                      "'" + dashes + "'",
                                      "' -  Kraj ispisa - '",
                                      "''",
                                  }));
}

TEST(DocumentExport, TemplateIsCopiedUnderTheKeyAndKeepsItsText) {
    Folder here;
    std::filesystem::create_directory("Podloge");
    {
        Office maker;
        MSWORDCLASS word;
        word.INIT(&maker.window, wordControl, 1, 1, 0);
        word.CREATEDOC();
        word.SENDTEXT(cp("Popis županija\r\n"));
        word.SAVE((std::filesystem::current_path() / "Podloge" / "Solvara_ZUPANIJE.doc").string());
    }
    Office office;
    MSWORDCLASS word;
    const std::string file = reports::exportToDocument(
        word, &office.window, wordControl, "Solvara_ZUPANIJE", listRows, documentLayout(), "");
    EXPECT_EQ(std::filesystem::path(file).filename(), "Solvara_ZUPANIJE.docx");
    const auto read = readDocument(file);
    ASSERT_GE(read.size(), 3u);
    EXPECT_NE(std::find(read.begin(), read.end(), "'Popis županija'"), read.end());
    EXPECT_NE(std::find(read.begin(), read.end(), "'1|Čakovec|12.00|=1+1   |'"), read.end());
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::current_path() / "Podloge" /
                                        "Solvara_ZUPANIJE.doc"));
}

// A second export from the same window (after a sort, say) holds its own rows only, not the
// cells of the first where the second has none; so does the document.
TEST(SpreadsheetExport, ASecondExportHoldsOnlyItsOwnRows) {
    Folder here;
    Office office;
    MSEXCELCLASS excel;
    reports::exportToSpreadsheet(excel, &office.window, excelControl, "Solvara_ZUPANIJE",
                                 spreadsheetRows, spreadsheetLayout());
    const std::vector<QxlistRow> sorted = {row({"2", "", "  -3.50"}), row({"1", "  Čakovec"})};
    const std::string file = reports::exportToSpreadsheet(
        excel, &office.window, excelControl, "Solvara_ZUPANIJE", sorted, spreadsheetLayout());
    expectCells(
        file, {"A7", "B7", "C7", "D7", "A8", "B8", "C8", "A9"},
        {"A7 n 2", "B7 -", "C7 n -3.5", "D7 -", "A8 n 1", "B8 s   Čakovec", "C8 -", "A9 -"});

    MSWORDCLASS word;
    reports::exportToDocument(word, &office.window, wordControl, "Solvara_ZUPANIJE", listRows,
                              documentLayout(), "");
    const std::string document = reports::exportToDocument(
        word, &office.window, wordControl, "Solvara_ZUPANIJE", sorted, documentLayout(), "");
    const auto read = readDocument(document);
    EXPECT_EQ(
        std::count_if(read.begin(), read.end(),
                      [](const std::string& line) { return line.find('|') != std::string::npos; }),
        2);
}

} // namespace
