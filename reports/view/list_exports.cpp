#include "reports/view/list_exports.h"

#include "reports/view/export_files.h"
#include "reports/view/spreadsheet_cells.h"
#include "runtime/automation/ole_container.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/feedback.h"

#include <algorithm>
#include <filesystem>

namespace reports {

namespace {

constexpr int exportedColumns = 13;
constexpr int documentColumns = 12;
constexpr int pictureColumns = 6;
constexpr int firstListRow = 7;
// Room for one typed piece: the word processor's typing takes texts of up to 255 characters,
// with every double quote doubled.
constexpr std::size_t typedPiece = 120;

std::string columnLetter(int column) {
    return std::string(1, static_cast<char>('A' + column));
}

// Row 6 of a workbook no template gives: the layout's column titles, in bold.
void writeColumnTitles(vomar::office::MSEXCELCLASS& excel, const QxispisRecord& layout) {
    const std::string row = std::to_string(firstListRow - 1);
    for (int k = 0; k < exportedColumns; ++k) {
        const std::string title = layout.COLNAZIV[k].clipped();
        if (!title.empty()) {
            const std::string range = columnLetter(k) + row;
            excel.SETNUMBERFORMAT(range, "@");
            excel.ASSIGN(range, title);
        }
    }
    excel.SELECT("A" + row + ":" + columnLetter(exportedColumns - 1) + row);
    excel.SETBOLD(1);
}

// Shows what the application of the container holds in the desktop's office program, now
// rather than when the data view closes.
void showNow(rt::automation::OleContainerHost* window, int control) {
    if (window == nullptr) {
        return;
    }
    if (rt::automation::OleContainer* container = window->oleContainer(control)) {
        container->presentDocuments();
    }
}

// A cell as the document shows it: the layout's picture on columns 1 to 6, then trimmed.
std::string documentCell(const QxlistRow& row, const QxispisRecord& layout, int k) {
    const std::string& cell = row.A[static_cast<std::size_t>(k)];
    std::string shown = cell;
    if (k < pictureColumns) {
        const std::string picture = layout.COLPICTURE[k].clipped();
        if (!picture.empty()) {
            shown = rt::format(std::string_view(cell), picture);
        }
    }
    return std::string(rt::trim(shown));
}

void typeText(vomar::office::MSWORDCLASS& word, std::string_view text) {
    for (std::size_t at = 0; at < text.size(); at += typedPiece) {
        word.SENDTEXT(text.substr(at, typedPiece));
    }
}

void dashes(vomar::office::MSWORDCLASS& word, std::size_t width) {
    word.SETALIGNMENT(0);
    typeText(word, std::string(width, '-') + "\r\n");
}

} // namespace

std::string exportToSpreadsheet(vomar::office::MSEXCELCLASS& excel,
                                rt::automation::OleContainerHost* window, int control,
                                std::string_view key, const std::vector<QxlistRow>& rows,
                                const QxispisRecord& layout) {
    excel.INIT(window, control, 1, 1, 1);
    const std::string name(rt::trim(key));
    const std::string source = exportTemplate(name, {".xlsx", ".XLS", ".xls"});
    const std::string target = exportFilePath(name, ".xlsx");
    rt::ui::WaitCursor wait;
    if (!source.empty()) {
        excel.OPENFILE(source);
    } else {
        excel.CREATEFILE();
    }
    removeExportFile(target);
    excel.SAVE(target);
    excel.OPENFILE(target);
    if (source.empty()) {
        excel.ASSIGN("A1", name);
        writeColumnTitles(excel, layout);
    }
    int line = firstListRow;
    for (const QxlistRow& row : rows) {
        for (int k = 0; k < exportedColumns; ++k) {
            const SpreadsheetCell cell =
                spreadsheetCell(row.A[static_cast<std::size_t>(k)], layout.COLPICTURE[k].clipped());
            if (cell.kind == SpreadsheetCell::Kind::none) {
                continue;
            }
            const std::string range = columnLetter(k) + std::to_string(line);
            if (!cell.numberFormat.empty()) {
                excel.SETNUMBERFORMAT(range, cell.numberFormat);
            }
            excel.ASSIGN(range, cell.value);
        }
        ++line;
    }
    // The workbook is shown from its file: it is saved with the rows in it, and shown now.
    excel.SAVE(target);
    showNow(window, control);
    return target;
}

DocumentWidths measureDocument(const std::vector<QxlistRow>& rows, const QxispisRecord& layout) {
    DocumentWidths widths;
    widths.column.assign(exportedColumns, 0);
    for (const QxlistRow& row : rows) {
        for (int k = 0; k < exportedColumns; ++k) {
            auto& widest = widths.column[static_cast<std::size_t>(k)];
            widest = std::max(widest, documentCell(row, layout, k).size());
        }
    }
    for (const std::size_t w : widths.column) {
        widths.line += w;
    }
    widths.line += layout.COLBROJ;
    return widths;
}

std::string documentLine(const QxlistRow& row, const QxispisRecord& layout,
                         const DocumentWidths& widths) {
    std::string line;
    const int columns = std::min<int>(layout.COLBROJ, documentColumns);
    for (int k = 0; k < columns; ++k) {
        std::string cell = documentCell(row, layout, k);
        cell.resize(widths.column[static_cast<std::size_t>(k)], ' ');
        line += cell;
        line += '|';
    }
    return line;
}

std::string exportToDocument(vomar::office::MSWORDCLASS& word,
                             rt::automation::OleContainerHost* window, int control,
                             std::string_view key, const std::vector<QxlistRow>& rows,
                             const QxispisRecord& layout, std::string_view organisation) {
    word.INIT(window, control, 1, 1, 1);
    const DocumentWidths widths = measureDocument(rows, layout);
    const std::string name(rt::trim(key));
    const std::string source = exportTemplate(name, {".docx", ".doc"});
    const std::string target = exportFilePath(name, ".docx");
    rt::ui::WaitCursor wait;
    if (!source.empty()) {
        word.OPENDOC(source, 0);
    } else {
        word.CREATEDOC();
    }
    removeExportFile(target);
    word.SAVE(target);
    word.OPENDOC(target, 0);
    word.SETHEADER(rt::trim(organisation), 1, "Arial", 12, 0, 0, 0);
    word.SETFONT("Courier");
    dashes(word, widths.line);
    typeText(word, "\r\n");
    dashes(word, widths.line);
    for (const QxlistRow& row : rows) {
        word.SETALIGNMENT(0);
        typeText(word, documentLine(row, layout, widths) + "\r\n");
    }
    typeText(word, "\r\n");
    dashes(word, widths.line);
    word.SETFONT("Ariel");
    word.SETFONTSIZE(8);
    word.SETALIGNMENT(1);
    typeText(word, " -  Kraj ispisa - \r\n");
    // The document is shown from its file: it is saved with the rows in it, and shown now.
    word.SAVE(target);
    showNow(window, control);
    return target;
}

} // namespace reports
