// The data view's exports of its rows, into a spreadsheet and into a word-processor document,
// with and without a template of the folder Podloge, read back with python3-openpyxl and
// python3-docx (the workbook also with the program's own reader): every shipped kind of
// column with its type, titles, the rows of this list only, and a second export.

#include "python_reader.h"
#include "reports/lists/list_layouts.h"
#include "reports/view/default_layouts.h"
#include "reports/view/export_fit.h"
#include "reports/view/list_exports.h"
#include "reports/view/spreadsheet_cells.h"
#include "reports/view/template_area.h"
#include "runtime/automation/cell_address.h"
#include "runtime/automation/cell_format.h"
#include "runtime/automation/workbook_files.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/date.h"
#include "test_servers.h"
#include "tests/runtime/files/temp_folder.h"
#include "tests/support/typical_rows.h"

#include <gtest/gtest.h>
#include <map>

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
// with the year first, a right-aligned running number and an amount of a number picture, all
// else texts; column titles for A to F.
QxispisRecord spreadsheetLayout() {
    QxispisRecord layout{};
    layout.COLBROJ = 6;
    const char* titles[] = {"Rb.", "Mjesto", "Iznos", "Telefon", "Šifra", "Datum"};
    for (int k = 0; k < 6; ++k) {
        layout.COLNAZIV[k] = cp(titles[k]);
    }
    layout.COLPOZ[0] = "R";
    layout.COLPICTURE[2] = "@n-10.2";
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

// The file an export wrote; the export must have said that it did.
std::string written(const reports::ExportOutcome& outcome) {
    EXPECT_TRUE(outcome.saved()) << outcome.failure;
    return outcome.file;
}

TEST(SpreadsheetExport, NewWorkbookHoldsKeyTitlesAndEachColumnOfItsOwnTypeNeverFormulas) {
    Folder here;
    Office office;
    MSEXCELCLASS excel;
    const std::string file = written(
        reports::exportToSpreadsheet(excel, &office.window, excelControl, "Solvara_ZUPANIJE ",
                                     spreadsheetRows, spreadsheetLayout()));
    EXPECT_EQ(file, (std::filesystem::current_path() / "Solvara_ZUPANIJE.xlsx").string());
    expectCells(file, spreadsheetCells,
                {
                    "A1 s Solvara_ZUPANIJE",
                    "A6 s Rb.",
                    "B6 s Mjesto",
                    "F6 s Datum",
                    "G6 -", // the layout has no title there
                    "A7 n 1",
                    "B7 s Čakovec", // without the blanks that pad it in the list
                    "C7 n 12",
                    "D7 s =1+1",
                    "E7 s 0123",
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
                    "B9 s 12.50", // a text column holds texts, numbers or not
                    "C9 n -7",
                    "D9 s 42",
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
    const std::string file = written(
        reports::exportToSpreadsheet(excel, &office.window, excelControl, "Solvara_ZUPANIJE",
                                     spreadsheetRows, spreadsheetLayout()));
    EXPECT_EQ(file, (std::filesystem::current_path() / "Solvara_ZUPANIJE.xlsx").string());
    expectCells(file, {"A1", "A6", "B6", "C6", "A7", "B7", "C7", "C8", "B9", "C9", "D9", "F9"},
                {
                    "A1 s Društvo Crvenog križa",
                    "A6 s Rb.",
                    "B6 -", // the template's row 6 stands as it is
                    "C6 s Iznos",
                    "A7 n 1",
                    "B7 s Čakovec",
                    "C7 s 12", // a column the template formats as text holds texts
                    "C8 s -3.50",
                    "B9 s 12.50",
                    "C9 s -7",
                    "D9 s 42",
                    "F9 d 2024-10-15 dd.mm.yyyy",
                });
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::current_path() / "Podloge" /
                                        "Solvara_ZUPANIJE.XLS"));
}

TEST(SpreadsheetExport, AKeyIsAFileNameInTheCurrentFolderOnly) {
    Folder here;
    Office office;
    MSEXCELCLASS excel;
    const std::string file = written(reports::exportToSpreadsheet(
        excel, &office.window, excelControl, "../Popis/ZUP:1", listRows, spreadsheetLayout()));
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
    const char* titles[] = {"Rb.", "Mjesto", "Iznos", "Telefon"};
    for (int k = 0; k < 4; ++k) {
        layout.COLNAZIV[k] = titles[k];
    }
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

TEST(DocumentExport, WritesTitlesAndTheMeasuredCellsBetweenDashLinesAndTheEndLine) {
    Folder here;
    Office office;
    MSWORDCLASS word;
    const std::string file =
        written(reports::exportToDocument(word, &office.window, wordControl, "Solvara_ZUPANIJE",
                                          listRows, documentLayout(), cp("Društvo Crvenog križa")));
    EXPECT_EQ(std::filesystem::path(file).filename(), "Solvara_ZUPANIJE.docx");
    // Widths of the titles and trimmed cells: 3 (Rb.), 7 (Čakovec), 5 (12.00 through @n6.2),
    // 7 (+385 91, Telefon): 22, plus a "|" for each of the 4 columns.
    const std::string dashes(22 + 4, '-');
    EXPECT_EQ(readDocument(file), (std::vector<std::string>{
                                      "header 'Društvo Crvenog križa'",
                                      "'" + dashes + "'",
                                      "'Rb.|Mjesto |Iznos|Telefon|'",
                                      "'" + dashes + "'",
                                      "'1  |Čakovec|12.00|=1+1   |'",
                                      "'2  |       |-3.50|+385 91|'",
                                      "''",
                                      "'" + dashes + "'",
                                      "' -  Kraj ispisa - '",
                                      "''",
                                  }));
}

// The awards' list of candidates: thirteen columns, the last one "Ukupno davanja"; a date
// column past the sixth shows its dates, and one without a date shows nothing.
TEST(DocumentExport, EveryColumnOfTheLayoutWithItsTitleAndDatesInAnyColumn) {
    Folder here;
    Office office;
    MSWORDCLASS word;
    QxispisRecord layout{};
    layout.COLBROJ = 13;
    for (int k = 0; k < 13; ++k) {
        layout.COLNAZIV[k] = "K" + std::to_string(k + 1);
    }
    layout.COLNAZIV[12] = "Ukupno davanja";
    layout.COLPICTURE[7] = "@d06.b";
    std::vector<std::string> cells(13, "x");
    cells[7] = "  " + dayText(2026, 1, 10);
    cells[12] = "  19";
    QxlistRow dated = row(cells);
    cells[7] = "  0";
    QxlistRow undated = row(cells);
    const std::string file = written(reports::exportToDocument(
        word, &office.window, wordControl, "Solvara_PRIZNANJA_KAND", {dated, undated}, layout, ""));
    const auto read = readDocument(file);
    ASSERT_GE(read.size(), 6u);
    EXPECT_EQ(read[2], "'K1|K2|K3|K4|K5|K6|K7|K8        |K9|K10|K11|K12|Ukupno davanja|'");
    EXPECT_EQ(read[4], "'x |x |x |x |x |x |x |10.01.2026|x |x  |x  |x  |19            |'");
    EXPECT_EQ(read[5], "'x |x |x |x |x |x |x |          |x |x  |x  |x  |19            |'");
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
    const std::string file = written(reports::exportToDocument(
        word, &office.window, wordControl, "Solvara_ZUPANIJE", listRows, documentLayout(), ""));
    EXPECT_EQ(std::filesystem::path(file).filename(), "Solvara_ZUPANIJE.docx");
    const auto read = readDocument(file);
    ASSERT_GE(read.size(), 3u);
    EXPECT_NE(std::find(read.begin(), read.end(), "'Popis županija'"), read.end());
    EXPECT_NE(std::find(read.begin(), read.end(), "'1  |Čakovec|12.00|=1+1   |'"), read.end());
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::current_path() / "Podloge" /
                                        "Solvara_ZUPANIJE.doc"));
}

// Every non-empty cell of the workbook's first 12 rows and 21 columns as "<ref> <kind>
// <value>", read by openpyxl: kind s (text), n (number), d (date: its day).
std::vector<std::string> workbookCells(const std::string& file) {
    const auto read = runPython(R"(
import sys, datetime, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).active
for row in sheet.iter_rows(min_row=1, max_row=12, max_col=21):
    for cell in row:
        value = cell.value
        if value is None:
            continue
        if isinstance(value, datetime.datetime):
            print(cell.coordinate, "d", value.date().isoformat())
        elif isinstance(value, str):
            print(cell.coordinate, "s", value)
        else:
            print(cell.coordinate, "n", int(value) if float(value).is_integer() else value)
)",
                                {file});
    EXPECT_EQ(read.exitCode, 0) << read.errors;
    return lines(read.output);
}

// What a shipped layout's export of `rows` holds, cell by cell: the key and the titles (as a
// workbook without a template has them), then the rows from row 7, each column of its kind.
std::vector<std::string> expectedCells(const reports::ShippedLayout& layout,
                                       const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::string> cells{"A1 s " + std::string(layout.key)};
    for (std::size_t k = 0; k < layout.columns.size(); ++k) {
        cells.push_back(rt::automation::columnLetters(static_cast<int>(k) + 1) + "6 s " +
                        std::string(layout.columns[k].title));
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t k = 0; k < layout.columns.size(); ++k) {
            const std::string ref =
                rt::automation::columnLetters(static_cast<int>(k) + 1) + std::to_string(7 + r);
            const std::string value(rt::trim(rows[r][k]));
            switch (layout.columns[k].kind) {
            case reports::ColumnKind::Date:
                cells.push_back(ref + " d 2026-12-28");
                break;
            case reports::ColumnKind::Number:
            case reports::ColumnKind::Total:
                cells.push_back(ref + " n " + value);
                break;
            case reports::ColumnKind::Text:
            case reports::ColumnKind::Code:
                cells.push_back(ref + " s " + rt::cp1250ToUtf8(value));
                break;
            }
        }
    }
    return cells;
}

const reports::ShippedLayout& shippedLayout(std::string_view key) {
    for (const auto& layout : reports::listLayouts()) {
        if (layout.key == key) {
            return layout;
        }
    }
    throw std::logic_error("no shipped layout " + std::string(key));
}

// Shipped layouts of every kind of column (an OIB, a telephone, an address, dates, counts,
// a layout of 13 columns), each exported with three rows and again with one: without a
// template, then with a template made from the export of three rows. Each column's cells
// have its type, the titles stand in row 6, and no row of the earlier list stays.
TEST(SpreadsheetExport, ShippedLayoutsWithAndWithoutTemplateHoldOnlyTheirRowsTyped) {
    for (const std::string_view key :
         {"Solvara_DAV_DATUMR", "Solvara_PRIZNANJA_KAND", "Solvara_DAV_KARTICA"}) {
        SCOPED_TRACE(std::string(key));
        Folder here;
        const reports::ShippedLayout& layout = shippedLayout(key);
        const QxispisRecord record = reports::shippedLayoutRecord(layout);
        std::vector<std::vector<std::string>> three;
        for (int r = 0; r < 3; ++r) {
            auto cells = testsupport::typicalRow(layout);
            cells[0] = "  " + std::to_string(r + 1);
            three.push_back(cells);
        }
        const std::vector<std::vector<std::string>> one = {three[1]};
        const auto listOf = [](const std::vector<std::vector<std::string>>& cells) {
            std::vector<QxlistRow> rows;
            for (const auto& c : cells) {
                QxlistRow r;
                std::copy(c.begin(), c.end(), r.A.begin());
                rows.push_back(r);
            }
            return rows;
        };
        Office office;
        MSEXCELCLASS excel;
        const std::string file = written(reports::exportToSpreadsheet(
            excel, &office.window, excelControl, key, listOf(three), record));
        EXPECT_EQ(workbookCells(file), expectedCells(layout, three));

        // A second export from the same window.
        written(reports::exportToSpreadsheet(excel, &office.window, excelControl, key, listOf(one),
                                             record));
        EXPECT_EQ(workbookCells(file), expectedCells(layout, one));

        // The export of three rows as the template of the key.
        std::filesystem::create_directory("Podloge");
        written(reports::exportToSpreadsheet(excel, &office.window, excelControl, key,
                                             listOf(three), record));
        std::filesystem::copy_file(file,
                                   std::filesystem::path("Podloge") / (std::string(key) + ".xlsx"));
        Office another;
        MSEXCELCLASS fromTemplate;
        written(reports::exportToSpreadsheet(fromTemplate, &another.window, excelControl, key,
                                             listOf(one), record));
        EXPECT_EQ(workbookCells(file), expectedCells(layout, one));
    }
}

// A second export from the same window (after a sort, say) holds its own rows only, not the
// cells of the first where the second has none; so does the document.
TEST(SpreadsheetExport, ASecondExportHoldsOnlyItsOwnRows) {
    Folder here;
    Office office;
    MSEXCELCLASS excel;
    written(reports::exportToSpreadsheet(excel, &office.window, excelControl, "Solvara_ZUPANIJE",
                                         spreadsheetRows, spreadsheetLayout()));
    const std::vector<QxlistRow> sorted = {row({"2", "", "  -3.50"}), row({"1", "  Čakovec"})};
    const std::string file = written(reports::exportToSpreadsheet(
        excel, &office.window, excelControl, "Solvara_ZUPANIJE", sorted, spreadsheetLayout()));
    expectCells(file, {"A7", "B7", "C7", "D7", "A8", "B8", "C8", "A9"},
                {"A7 n 2", "B7 -", "C7 n -3.5", "D7 -", "A8 n 1", "B8 s Čakovec", "C8 -", "A9 -"});

    MSWORDCLASS word;
    written(reports::exportToDocument(word, &office.window, wordControl, "Solvara_ZUPANIJE",
                                      listRows, documentLayout(), ""));
    const std::string document = written(reports::exportToDocument(
        word, &office.window, wordControl, "Solvara_ZUPANIJE", sorted, documentLayout(), ""));
    const auto read = readDocument(document);
    // The titles and the two rows.
    EXPECT_EQ(
        std::count_if(read.begin(), read.end(),
                      [](const std::string& line) { return line.find('|') != std::string::npos; }),
        3);
}

TEST(SpreadsheetCells, EachColumnTypeTakesItsValuesOrKeepsThemText) {
    using reports::ColumnType;
    using Kind = reports::SpreadsheetCell::Kind;
    struct Case {
        const char* cell;
        ColumnType type;
        const char* picture;
        Kind kind;
        const char* value;
    };
    const Case cases[] = {
        {"  Kovač Ivan", ColumnType::text, "", Kind::text, "Kovač Ivan"},
        {"12345678901", ColumnType::text, "", Kind::text, "12345678901"}, // an OIB
        {"01234567890", ColumnType::text, "", Kind::text, "01234567890"},
        {"12.50", ColumnType::text, "", Kind::text, "12.50"}, // a telephone
        {" 42", ColumnType::text, "", Kind::text, "42"},      // an address
        {"  19", ColumnType::number, "", Kind::number, "19"},
        {"-3.50", ColumnType::number, "", Kind::number, "-3.50"},
        {"n/a", ColumnType::number, "", Kind::text, "n/a"},
        {"   ", ColumnType::number, "", Kind::none, ""},
        {"0", ColumnType::date, "@d06.b", Kind::none, ""},
        {"  2.7.1990", ColumnType::date, "@d06.b", Kind::date, "33056"},
    };
    for (const Case& c : cases) {
        const auto cell = reports::spreadsheetCell(cp(c.cell), c.type, c.picture);
        EXPECT_EQ(cell.kind, c.kind) << c.cell;
        EXPECT_EQ(cell.value, cp(c.value)) << c.cell;
    }
}

TEST(SpreadsheetCells, TheLayoutGivesEachColumnItsType) {
    const QxispisRecord record =
        reports::shippedLayoutRecord(shippedLayout("Solvara_PRIZNANJA_KAND"));
    const reports::ShippedLayout& layout = shippedLayout("Solvara_PRIZNANJA_KAND");
    for (std::size_t k = 0; k < layout.columns.size(); ++k) {
        const auto kind = layout.columns[k].kind;
        const reports::ColumnType expected =
            kind == reports::ColumnKind::Date ? reports::ColumnType::date
            : kind == reports::ColumnKind::Number || kind == reports::ColumnKind::Total
                ? reports::ColumnType::number
                : reports::ColumnType::text;
        EXPECT_EQ(reports::columnType(record, static_cast<int>(k)), expected)
            << layout.columns[k].title;
    }
}

} // namespace

namespace {

// Every non-empty cell of the first 20 rows and 18 columns of a workbook as "<ref> <value>",
// read by openpyxl.
std::vector<std::string> filledCells(const std::string& file) {
    const auto read = runPython(R"(
import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).active
for row in sheet.iter_rows(min_row=1, max_row=20, max_col=18):
    for cell in row:
        if cell.value is not None:
            print(cell.coordinate, cell.value)
)",
                                {file});
    EXPECT_EQ(read.exitCode, 0) << read.errors;
    return lines(read.output);
}

// A template of the key Solvara_ZUPANIJE made as an office worker keeps one: its heading, the
// titles of 16 columns in row 6, the four rows of an earlier list under them (a text in every
// column), a note to the right of the table, and a footer two rows under the list.
void makeTemplateWithFooter() {
    std::filesystem::create_directory("Podloge");
    Office maker;
    MSEXCELCLASS excel;
    excel.INIT(&maker.window, excelControl, 1, 1, 0);
    excel.CREATEFILE();
    excel.ASSIGN("A1", cp("Društvo Crvenog križa"));
    for (int column = 1; column <= 16; ++column) {
        const std::string letter = rt::automation::columnLetters(column);
        excel.ASSIGN(letter + "6", "K" + std::to_string(column));
        for (int row = 7; row <= 10; ++row) {
            excel.ASSIGN(letter + std::to_string(row), "STARO " + letter + std::to_string(row));
        }
    }
    excel.ASSIGN("R8", cp("Bilješka"));
    excel.ASSIGN("A12", "Potpis:");
    excel.ASSIGN("C12", "________");
    excel.SAVE((std::filesystem::current_path() / "Podloge" / "Solvara_ZUPANIJE.xlsx").string());
}

// The cells the template keeps in any export: its heading, its titles and its note.
std::vector<std::string> templateHead() {
    std::vector<std::string> cells{"A1 Društvo Crvenog križa"};
    for (int column = 1; column <= 16; ++column) {
        cells.push_back(rt::automation::columnLetters(column) + "6 K" + std::to_string(column));
    }
    return cells;
}

} // namespace

// Every cell of the list's area is this list's (an empty value empties it, the columns past
// the layout and the earlier rows past the list are emptied); the template's heading, its
// note outside the area and its footer stay, the footer moved down only where the list
// needs its rows.
TEST(SpreadsheetExport, ATemplateHoldsOnlyThisListAndKeepsWhatLiesOutsideIt) {
    Folder here;
    makeTemplateWithFooter();
    const std::vector<QxlistRow> two = {row({"1", "  Čakovec", "  12"}), row({"2", "", "  -3.50"})};
    Office office;
    MSEXCELCLASS excel;
    const std::string file = written(reports::exportToSpreadsheet(
        excel, &office.window, excelControl, "Solvara_ZUPANIJE", two, spreadsheetLayout()));
    std::vector<std::string> expected = templateHead();
    for (const char* cell : {"A7 1", "B7 Čakovec", "C7 12", "A8 2", "C8 -3.5", "R8 Bilješka",
                             "A12 Potpis:", "C12 ________"}) {
        expected.emplace_back(cell);
    }
    EXPECT_EQ(filledCells(file), expected);

    // Six rows reach the footer: it moves down with the row between it and the list.
    std::vector<QxlistRow> six;
    for (int r = 1; r <= 6; ++r) {
        six.push_back(row({std::to_string(r), "  Mjesto " + std::to_string(r)}));
    }
    Office another;
    MSEXCELCLASS longer;
    written(reports::exportToSpreadsheet(longer, &another.window, excelControl, "Solvara_ZUPANIJE",
                                         six, spreadsheetLayout()));
    expected = templateHead();
    for (int r = 1; r <= 6; ++r) {
        const std::string line = std::to_string(r + 6);
        expected.push_back("A" + line + " " + std::to_string(r));
        expected.push_back("B" + line + " Mjesto " + std::to_string(r));
        if (r == 2) {
            expected.emplace_back("R8 Bilješka");
        }
    }
    expected.emplace_back("A14 Potpis:");
    expected.emplace_back("C14 ________");
    EXPECT_EQ(filledCells(file), expected);
}

// The areas a template's rows give: the titles' columns (at least the list's) and the untitled
// ones next to them that the earlier rows fill, the earlier rows down to the first empty one,
// and the footer under them.
TEST(TemplateArea, ComesFromTheTitlesTheEarlierRowsAndTheFooter) {
    using rt::automation::AnswerBlock;
    const auto block = [](std::vector<std::vector<std::string>> rows) {
        std::size_t width = 3;
        for (const auto& r : rows) {
            width = std::max(width, r.size());
        }
        AnswerBlock b{
            static_cast<int>(rows.size()), rows.empty() ? 0 : static_cast<int>(width), {}};
        for (auto& r : rows) {
            r.resize(width);
            b.texts.insert(b.texts.end(), r.begin(), r.end());
        }
        return b;
    };
    struct Case {
        const char* what;
        AnswerBlock titles;
        AnswerBlock below;
        int listColumns;
        reports::TemplateArea area;
    };
    const Case cases[] = {
        {"titles wider than the list", block({{"a", "", "c"}}), block({}), 2, {3, 6, 0}},
        {"titles narrower", block({{"a"}}), block({}), 13, {13, 6, 0}},
        {"earlier rows and a footer",
         block({{"a", "b", "c"}}),
         block({{"x"}, {"", "y"}, {}, {}, {"Potpis"}}),
         3,
         {3, 8, 11}},
        {"a footer without earlier rows",
         block({{"a"}}),
         block({{}, {"", "", "Potpis"}}),
         3,
         {3, 6, 8}},
        {"earlier rows to the end", block({{"a"}}), block({{"x"}, {"y"}}), 3, {3, 8, 0}},
        {"untitled columns next to the earlier list",
         block({{"a", "b"}}),
         block({{"x", "", "m", "n"},
                {"y", "", "m", "n", "o"},
                {"", "", "", "", "p"},
                {},
                {"Potpis"}}),
         2,
         {5, 9, 11}},
        {"a note past an empty column",
         block({{"a", "b"}}),
         block({{"x", "y", "", "", "bilješka"}, {"x"}}),
         3,
         {3, 8, 0}},
    };
    for (const Case& c : cases) {
        const reports::TemplateArea area =
            reports::templateArea(c.titles, c.below, 7, c.listColumns);
        EXPECT_EQ(area.columns, c.area.columns) << c.what;
        EXPECT_EQ(area.earlierLastRow, c.area.earlierLastRow) << c.what;
        EXPECT_EQ(area.footerRow, c.area.footerRow) << c.what;
    }
}

namespace {

// The width openpyxl reads for each column letter given (0 where the file sets none).
std::map<std::string, double> columnWidths(const std::string& file,
                                           const std::vector<std::string>& letters) {
    std::vector<std::string> arguments{file};
    arguments.insert(arguments.end(), letters.begin(), letters.end());
    const auto read = runPython(R"(
import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).active
for letter in sys.argv[2:]:
    dimension = sheet.column_dimensions.get(letter)
    print(letter, dimension.width if dimension is not None and dimension.width else 0)
)",
                                arguments);
    EXPECT_EQ(read.exitCode, 0) << read.errors;
    std::map<std::string, double> widths;
    for (const std::string& line : lines(read.output)) {
        const auto blank = line.find(' ');
        widths[line.substr(0, blank)] = std::stod(line.substr(blank + 1));
    }
    return widths;
}

} // namespace

// A workbook of our own has each column as wide as its longest shown text (a date as
// dd.mm.yyyy, an OIB of 11 digits, a title), within a cap; a column with nothing keeps the
// default width.
TEST(SpreadsheetExport, ANewWorkbooksColumnsAreAsWideAsTheirLongestText) {
    Folder here;
    Office office;
    MSEXCELCLASS excel;
    const std::string longText(100, 'x');
    const std::vector<QxlistRow> rows = {
        row({"1", "  Čakovec", "  12", "+385911234567", "12345678901", dayText(2024, 10, 15), "",
             "", "", "", "", "", longText}),
        row({"2", "  Mala Subotica", "  -3.50", "", "", dayText(1999, 1, 2)}),
    };
    const std::string file = written(reports::exportToSpreadsheet(
        excel, &office.window, excelControl, "Solvara_ZUPANIJE", rows, spreadsheetLayout()));
    const auto widths = columnWidths(file, {"A", "B", "C", "D", "E", "F", "H", "M"});
    // The longest shown text of each column: a title or a cell.
    const std::map<std::string, std::size_t> longest = {{"A", 3},  {"B", 14}, {"C", 5},
                                                        {"D", 13}, {"E", 11}, {"F", 10}};
    for (const auto& [letter, characters] : longest) {
        EXPECT_GE(widths.at(letter), static_cast<double>(characters) + 1) << letter;
        EXPECT_LE(widths.at(letter), static_cast<double>(characters) * 1.5 + 3) << letter;
    }
    EXPECT_EQ(widths.at("H"), 0); // nothing there
    // The file's widths hold the padding of a cell (under one digit's width) besides.
    EXPECT_NEAR(widths.at("M"), reports::widestColumn, 1.0);
}

namespace {

// How the document's page and its list lines read in python-docx: "portrait" or "landscape",
// then for each line of the list (one that holds "|") its characters and whether, in its
// type's size, it fits the width between the page's margins (Courier: 0.6 of the size).
std::vector<std::string> documentFit(const std::string& file) {
    const auto read = runPython(R"(
import sys, docx
document = docx.Document(sys.argv[1])
section = document.sections[0]
usable = (section.page_width - section.left_margin - section.right_margin) / 12700
sides = tuple(sorted((round(section.page_width / 127000), round(section.page_height / 127000))))
paper = {(60, 84): "A4", (84, 119): "A3"}.get(sides, str(sides))
print("landscape" if section.orientation == 1 else "portrait", paper)
for paragraph in document.paragraphs:
    if "|" in paragraph.text:
        sizes = {run.font.size.pt for run in paragraph.runs if run.font.size is not None}
        fonts = {run.font.name for run in paragraph.runs}
        size = max(sizes) if sizes else 11
        fits = 0.6 * size * len(paragraph.text) <= usable
        print(len(paragraph.text), fonts == {"Courier"}, "fits" if fits else "wraps")
)",
                                {file});
    EXPECT_EQ(read.exitCode, 0) << read.errors;
    return lines(read.output);
}

} // namespace

// A narrow list stays on a portrait A4 page; a row of 114 characters (and one of 180) is put on
// a landscape page where it does not wrap, and one of 230 (a name of 55 characters and an
// address of 40 among its columns), too wide for A4 even in 6 points, on landscape A3.
TEST(DocumentExport, EveryLineOfTheListFitsTheWidthOfItsPage) {
    struct Case {
        std::size_t line; // characters of a line of the list's 13 columns
        const char* page;
    };
    const Case cases[] = {
        {26, "portrait A4"}, {114, "landscape A4"}, {180, "landscape A4"}, {230, "landscape A3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Folder here;
        Office office;
        MSWORDCLASS word;
        QxispisRecord layout{};
        layout.COLBROJ = 13;
        // Twelve columns of one width, the last one taking what is left; each followed by "|".
        const std::size_t width = c.line / 13 - 1;
        std::vector<std::string> cells;
        for (int k = 0; k < 13; ++k) {
            layout.COLNAZIV[k] = "K";
            const std::size_t own = k < 12 ? width : c.line - 12 * (width + 1) - 1;
            cells.emplace_back(own, static_cast<char>('a' + k));
        }
        const std::string file =
            written(reports::exportToDocument(word, &office.window, wordControl, "Solvara_SIROKI",
                                              {row(cells), row(cells)}, layout, ""));
        const std::string fitting = std::to_string(c.line) + " True fits";
        EXPECT_EQ(documentFit(file), (std::vector<std::string>{c.page, fitting, fitting, fitting}));
    }
}

namespace {

// A template of the key Solvara_DATUMI as an office program writes one: titles in A6:M6 on a
// green fill with borders, an earlier list of 34 rows in A7:O40 (its columns N and O without a
// title), every cell of it framed and column F on a yellow fill, a note in Q8 past an empty
// column, and a narrow column F (5 digits wide).
void makeDecoratedTemplate() {
    std::filesystem::create_directory("Podloge");
    const auto made = runPython(R"(
import sys
from openpyxl import Workbook
from openpyxl.styles import Border, PatternFill, Side
book = Workbook()
sheet = book.active
thin = Side(style="thin", color="FF000000")
frame = Border(left=thin, right=thin, top=thin, bottom=Side(style="double", color="FF0000FF"))
green = PatternFill(fill_type="solid", fgColor="FFC6EFCE")
yellow = PatternFill(fill_type="solid", fgColor="FFFFFF00")
for column in range(1, 14):
    title = sheet.cell(row=6, column=column, value="K%d" % column)
    title.fill = green
    title.border = frame
for row in range(7, 41):
    for column in range(1, 16):
        cell = sheet.cell(row=row, column=column, value="STARO %d/%d" % (row, column))
        cell.border = frame
        if column == 6:
            cell.fill = yellow
sheet.cell(row=8, column=17, value="Bilješka")
sheet.column_dimensions["F"].width = 5
book.save(sys.argv[1])
)",
                                {"Podloge/Solvara_DATUMI.xlsx"});
    ASSERT_EQ(made.exitCode, 0) << made.errors;
}

// What openpyxl reads of the written file: every cell of A6:Q41 that holds something, then the
// fill and the borders of the cells asked for, and the width of column F.
std::vector<std::string> decoratedExport(const std::string& file) {
    const auto read = runPython(R"(
import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).active
for row in sheet.iter_rows(min_row=6, max_row=41, max_col=17):
    for cell in row:
        if cell.value is not None:
            print(cell.coordinate, cell.value)
for ref in ("A6", "M6", "B7", "F7", "F9", "O40", "N12", "A41"):
    cell = sheet[ref]
    fill = cell.fill.fgColor.rgb if cell.fill.fill_type == "solid" else "-"
    sides = [s.style or "-" for s in (cell.border.left, cell.border.right, cell.border.top,
                                      cell.border.bottom)]
    colour = cell.border.bottom.color.rgb if cell.border.bottom.color is not None else "-"
    print(ref, fill, ",".join(sides), colour)
print("F width", sheet.column_dimensions["F"].width)
)",
                                {file});
    EXPECT_EQ(read.exitCode, 0) << read.errors;
    return lines(read.output);
}

} // namespace

// A template's earlier list is emptied whole, its untitled columns next to it too, while the
// note past an empty column stays; the template's fills and borders stay on every cell, the
// list's among them; a column too narrow for the list's dates is widened to them.
TEST(SpreadsheetExport, ATemplateKeepsItsFillsAndBordersAndLosesItsWholeEarlierList) {
    Folder here;
    makeDecoratedTemplate();
    QxispisRecord layout = spreadsheetLayout();
    const std::vector<QxlistRow> rows = {
        row({"1", "  Čakovec", "  12", "", "", dayText(2024, 10, 15)}),
        row({"2", "  Mala Subotica", "  -3.50", "", "", dayText(1999, 1, 2)}),
        row({"3", "  Varaždin", "  7", "", "", dayText(2001, 5, 30)}),
    };
    Office office;
    MSEXCELCLASS excel;
    const std::string file = written(reports::exportToSpreadsheet(
        excel, &office.window, excelControl, "Solvara_DATUMI", rows, layout));
    std::vector<std::string> expected;
    for (int column = 1; column <= 13; ++column) {
        expected.push_back(rt::automation::columnLetters(column) + "6 K" + std::to_string(column));
    }
    const char* list[] = {"A7 1",
                          "B7 Čakovec",
                          "C7 12",
                          "F7 2024-10-15 00:00:00",
                          "A8 2",
                          "B8 Mala Subotica",
                          "C8 -3.5",
                          "F8 1999-01-02 00:00:00",
                          "Q8 Bilješka",
                          "A9 3",
                          "B9 Varaždin",
                          "C9 7",
                          "F9 2001-05-30 00:00:00"};
    expected.insert(expected.end(), std::begin(list), std::end(list));
    for (const char* decorated :
         {"A6 FFC6EFCE thin,thin,thin,double FF0000FF",
          "M6 FFC6EFCE thin,thin,thin,double FF0000FF", "B7 - thin,thin,thin,double FF0000FF",
          "F7 FFFFFF00 thin,thin,thin,double FF0000FF",
          "F9 FFFFFF00 thin,thin,thin,double FF0000FF", "O40 - thin,thin,thin,double FF0000FF",
          "N12 - thin,thin,thin,double FF0000FF", "A41 - -,-,-,- -"}) {
        expected.emplace_back(decorated);
    }
    std::vector<std::string> found = decoratedExport(file);
    ASSERT_FALSE(found.empty());
    const std::string width = found.back();
    found.pop_back();
    EXPECT_EQ(found, expected);
    ASSERT_TRUE(width.starts_with("F width ")) << width;
    EXPECT_GE(std::stod(width.substr(8)), 11.0) << "a date of 10 characters shows whole";
}

// A list too wide for A3 in 6 points (370 characters a line) is set as a table on landscape A3:
// the titles in its first row, each row of the list one row of the table whose 13 cells hold
// the row's values whole (each wraps within its cell), and the lines of dashes fit the page.
TEST(DocumentExport, AListTooWideForEveryPageIsATableWhoseRowsAreNeverSplit) {
    Folder here;
    Office office;
    MSWORDCLASS word;
    QxispisRecord layout{};
    layout.COLBROJ = 13;
    std::vector<std::string> cells;
    for (int k = 0; k < 13; ++k) {
        layout.COLNAZIV[k] = "K" + std::to_string(k + 1);
        cells.emplace_back(24, static_cast<char>('a' + k));
    }
    cells[1] = "Prezimenić-Dugačak Ivan Krstitelj od Sv. Marka i Sv. Luke"; // 55 characters
    cells[2] = "Ulica kralja Petra Krešimira IV. 123/a";
    const std::string file = written(reports::exportToDocument(
        word, &office.window, wordControl, "Solvara_SIROKI", {row(cells), row(cells)}, layout, ""));
    const auto read = runPython(R"(
import sys, docx
document = docx.Document(sys.argv[1])
section = document.sections[0]
usable = (section.page_width - section.left_margin - section.right_margin) / 12700
sides = tuple(sorted((round(section.page_width / 127000), round(section.page_height / 127000))))
paper = {(60, 84): "A4", (84, 119): "A3"}.get(sides, str(sides))
print("landscape" if section.orientation == 1 else "portrait", paper)
for table in document.tables:
    for row in table.rows:
        print(len(row.cells), "|".join(cell.text for cell in row.cells))
for paragraph in document.paragraphs:
    sizes = {run.font.size.pt for run in paragraph.runs if run.font.size is not None}
    size = max(sizes) if sizes else 11
    if paragraph.text.startswith("-") and 0.6 * size * len(paragraph.text) > usable:
        print("wraps:", len(paragraph.text))
)",
                                {file});
    ASSERT_EQ(read.exitCode, 0) << read.errors;
    std::string values;
    for (const std::string& cell : cells) {
        values += (values.empty() ? "" : "|") + cell;
    }
    EXPECT_EQ(
        lines(read.output),
        (std::vector<std::string>{"landscape A3", "13 K1|K2|K3|K4|K5|K6|K7|K8|K9|K10|K11|K12|K13",
                                  "13 " + values, "13 " + values}));
}
