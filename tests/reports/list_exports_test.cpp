// The data view's exports of its rows, into a spreadsheet and into a word-processor document,
// with and without a template of the folder Podloge, read back with python3-openpyxl and
// python3-docx.

#include "python_reader.h"
#include "reports/view/list_exports.h"
#include "runtime/core/cp1250.h"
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

// The workbook is written in the current format under its old name; openpyxl goes by the name.
std::string readSheet(const std::string& file) {
    const std::string copy = file + ".xlsx";
    std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
    const auto read = runPython(R"(
import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).active
for ref in ("A1", "A6", "A7", "B7", "C7", "D7", "E7", "M7", "N7", "A8", "B8", "C8", "D8", "E8", "M8"):
    cell = sheet[ref]
    print(ref, repr(cell.value), cell.data_type)
)",
                                {copy});
    EXPECT_EQ(read.exitCode, 0) << read.errors;
    return read.output;
}

TEST(SpreadsheetExport, NewWorkbookHoldsKeyAndCellsAsTextOrNumberNeverFormula) {
    Folder here;
    Office office;
    MSEXCELCLASS excel;
    const std::string file = reports::exportToSpreadsheet(excel, &office.window, excelControl,
                                                          "Solvara_ZUPANIJE ", listRows);
    EXPECT_EQ(std::filesystem::path(file).filename(), "tmp.xls");
    EXPECT_EQ(lines(readSheet(file)), (std::vector<std::string>{
                                          "A1 'Solvara_ZUPANIJE' s",
                                          "A6 None n",
                                          "A7 1 n",
                                          "B7 '  Čakovec' s",
                                          "C7 12 n",
                                          "D7 '=1+1' s",
                                          "E7 '  0123' s",
                                          "M7 None n",
                                          "N7 None n", // column 14 is not exported
                                          "A8 2 n",
                                          "B8 None n",
                                          "C8 -3.5 n",
                                          "D8 '+385 91' s",
                                          "E8 '@x' s",
                                          "M8 'm' s",
                                      }));
}

TEST(SpreadsheetExport, TemplateKeepsItsFirstSixRowsAndIsCopiedUnderTheKey) {
    Folder here;
    std::filesystem::create_directory("Podloge");
    {
        Office maker;
        MSEXCELCLASS excel;
        excel.INIT(&maker.window, excelControl, 1, 1, 0);
        excel.CREATEFILE();
        excel.ASSIGN("A1", cp("Društvo Crvenog križa"));
        excel.ASSIGN("A6", "Rb.");
        excel.SAVE((std::filesystem::current_path() / "Podloge" / "Solvara_ZUPANIJE.XLS").string());
    }
    Office office;
    MSEXCELCLASS excel;
    const std::string file = reports::exportToSpreadsheet(excel, &office.window, excelControl,
                                                          "Solvara_ZUPANIJE", listRows);
    EXPECT_EQ(std::filesystem::path(file).filename(), "Solvara_ZUPANIJE.XLS");
    const auto read = lines(readSheet(file));
    ASSERT_GE(read.size(), 4u);
    EXPECT_EQ(read[0], "A1 'Društvo Crvenog križa' s");
    EXPECT_EQ(read[1], "A6 'Rb.' s");
    EXPECT_EQ(read[3], "B7 '  Čakovec' s");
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
    EXPECT_EQ(std::filesystem::path(file).filename(), "tmp.doc");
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
    EXPECT_EQ(std::filesystem::path(file).filename(), "Solvara_ZUPANIJE.doc");
    const auto read = readDocument(file);
    ASSERT_GE(read.size(), 3u);
    EXPECT_NE(std::find(read.begin(), read.end(), "'Popis županija'"), read.end());
    EXPECT_NE(std::find(read.begin(), read.end(), "'1|Čakovec|12.00|=1+1   |'"), read.end());
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::current_path() / "Podloge" /
                                        "Solvara_ZUPANIJE.doc"));
}

} // namespace
