#include "reports/view/list_exports.h"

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

std::string inCurrentFolder(std::string_view name) {
    std::error_code error;
    return (std::filesystem::current_path(error) / std::string(name)).string();
}

void removeFile(const std::string& path) {
    std::error_code error;
    std::filesystem::remove(path, error);
}

bool fileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// A number as a spreadsheet takes it from a typed entry: an optional minus, digits and an
// optional decimal point with digits; no leading zero before further digits (an OIB or a
// postal code stays text) and at most 15 digits.
bool plainNumber(std::string_view text) {
    std::size_t i = text.starts_with('-') ? 1 : 0;
    const std::size_t start = i;
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
        ++digits;
    }
    if (digits > 1 && text[start] == '0') {
        return false;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        std::size_t decimals = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
            ++decimals;
        }
        if (decimals == 0) {
            return false;
        }
        digits += decimals;
    }
    return i == text.size() && digits > 0 && digits <= 15;
}

std::string columnLetter(int column) {
    return std::string(1, static_cast<char>('A' + column));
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
                                std::string_view key, const std::vector<QxlistRow>& rows) {
    excel.INIT(window, control, 1, 1, 1);
    const std::string name(rt::trim(key));
    const std::string source = templatePath(name, ".XLS");
    std::string target;
    rt::ui::WaitCursor wait;
    if (fileExists(source)) {
        target = inCurrentFolder(name + ".XLS");
        excel.OPENFILE(source);
        removeFile(target);
        excel.SAVE(target);
        excel.OPENFILE(target);
    } else {
        target = inCurrentFolder("tmp.xls");
        excel.CREATEFILE();
        removeFile(target);
        excel.SAVE(target);
        excel.OPENFILE(target);
        excel.ASSIGN("A1", name);
    }
    int line = firstListRow;
    for (const QxlistRow& row : rows) {
        for (int k = 0; k < exportedColumns; ++k) {
            const std::string& cell = row.A[static_cast<std::size_t>(k)];
            if (rt::clip(cell).empty()) {
                continue;
            }
            const std::string range = columnLetter(k) + std::to_string(line);
            const std::string_view number = rt::trim(cell);
            if (plainNumber(number)) {
                excel.ASSIGN(range, number);
            } else {
                excel.SETNUMBERFORMAT(range, "@");
                excel.ASSIGN(range, cell);
            }
        }
        ++line;
    }
    // The workbook is shown from its file: it is saved with the rows in it.
    excel.SAVE(target);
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
    const std::string source = templatePath(name, ".doc");
    std::string target;
    rt::ui::WaitCursor wait;
    if (fileExists(source)) {
        target = inCurrentFolder(name + ".doc");
        word.OPENDOC(source, 0);
        removeFile(target);
        word.SAVE(target);
        word.OPENDOC(target, 0);
    } else {
        target = inCurrentFolder("tmp.doc");
        word.CREATEDOC();
        removeFile(target);
        word.SAVE(target);
        word.OPENDOC(target, 0);
    }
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
    // The document is shown from its file: it is saved with the rows in it.
    word.SAVE(target);
    return target;
}

} // namespace reports
