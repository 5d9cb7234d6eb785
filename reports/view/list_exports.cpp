#include "reports/view/list_exports.h"

#include "reports/view/export_fit.h"
#include "reports/view/list_format.h"
#include "reports/view/spreadsheet_cells.h"
#include "reports/view/template_area.h"
#include "runtime/automation/cell_address.h"
#include "runtime/automation/ole_container.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/feedback.h"
#include "services/office/saved_file.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace reports {

namespace {

constexpr int specifiedColumns = 13;
constexpr int firstListRow = 7;
// Room for one typed piece: the word processor's typing takes texts of up to 255 characters,
// with every double quote doubled.
constexpr std::size_t typedPiece = 120;

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

std::string columnLetter(int column) {
    return rt::automation::columnLetters(column + 1);
}

// Row 6 of a workbook no template gives: the layout's column titles, in bold.
void writeColumnTitles(vomar::office::MSEXCELCLASS& excel, const QxispisRecord& layout,
                       int columns) {
    const std::string row = std::to_string(firstListRow - 1);
    for (int k = 0; k < columns; ++k) {
        const std::string title = layout.COLNAZIV[k].clipped();
        if (!title.empty()) {
            const std::string range = columnLetter(k) + row;
            excel.SETNUMBERFORMAT(range, "@");
            excel.ASSIGN(range, title);
        }
    }
    excel.SELECT("A" + row + ":" + columnLetter(columns - 1) + row);
    excel.SETBOLD(1);
}

// Each column that holds something as wide as its longest shown text (export_fit.h); with
// `widenOnly` (a template's columns) a column that is wider already stays so.
void setColumnWidths(vomar::office::MSEXCELCLASS& excel, const std::vector<std::size_t>& longest,
                     bool widenOnly) {
    for (std::size_t k = 0; k < longest.size(); ++k) {
        if (longest[k] == 0) {
            continue;
        }
        const auto column = static_cast<std::int32_t>(k + 1);
        const int width = columnWidthFor(longest[k]);
        if (!widenOnly || excel.GETCOLUMNWIDTHBYNUMBER(column) < width) {
            excel.SETCOLUMNWIDTHBYNUMBER(column, width);
        }
    }
}

// A number the word processor answers for `property`, written with a decimal comma or point.
double answeredPoints(vomar::office::MSWORDCLASS& word, std::string_view property) {
    std::string text(rt::trim(word.GETPROPERTY(property).view()));
    std::replace(text.begin(), text.end(), ',', '.');
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end != text.c_str() ? value : 0.0;
}

// Puts the active document on a page where a line of `characters` fits (export_fit.h): its
// paper and orientation set, and the page answered (the size of the type of the list's lines,
// and whether a line fits it).
DocumentPage fitPage(vomar::office::MSWORDCLASS& word, std::size_t characters) {
    const int paperSize =
        static_cast<int>(answeredPoints(word, "ActiveDocument.PageSetup.PaperSize"));
    const DocumentPage page = documentPage(
        characters, paperSize, answeredPoints(word, "ActiveDocument.PageSetup.LeftMargin"),
        answeredPoints(word, "ActiveDocument.PageSetup.RightMargin"),
        answeredPoints(word, "ActiveDocument.PageSetup.Orientation") == 1);
    if (page.paperSize != paperSize) {
        word.SETPROPERTY("ActiveDocument.PageSetup.PaperSize", std::to_string(page.paperSize));
    }
    if (page.landscape) {
        word.SETPROPERTY("ActiveDocument.PageSetup.Orientation", "1");
    }
    return page;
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

// Why the steps of an export since `mark` failed, when one did.
std::string failureSince(const vomar::office::MSOFFICECLASS& office, std::size_t mark,
                         std::string_view what) {
    if (office.errorCount() == mark) {
        return {};
    }
    return std::string(what) + " " + cp("Program javlja: ") + office.lastError();
}

// A cell as the document shows it: as the list shows it (list_format.h), trimmed.
std::string documentCell(const QxlistRow& row, const QxispisRecord& layout, int k) {
    return std::string(
        rt::trim(shownCell(row.A[static_cast<std::size_t>(k)], layout.COLPICTURE[k].clipped())));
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

// One line of cells, each cut or padded to its measured width and followed by "|".
std::string documentCells(const std::vector<std::string>& cells, const DocumentWidths& widths) {
    std::string line;
    for (std::size_t k = 0; k < cells.size() && k < widths.column.size(); ++k) {
        std::string cell = cells[k];
        cell.resize(widths.column[k], ' ');
        line += cell;
        line += '|';
    }
    return line;
}

// The list as lines: the column titles between two lines of dashes, then one line a row.
void typeLines(vomar::office::MSWORDCLASS& word, const std::vector<QxlistRow>& rows,
               const QxispisRecord& layout, const DocumentWidths& widths) {
    word.SETALIGNMENT(0);
    typeText(word, documentTitles(layout, widths) + "\r\n");
    dashes(word, widths.line);
    for (const QxlistRow& row : rows) {
        word.SETALIGNMENT(0);
        typeText(word, documentLine(row, layout, widths) + "\r\n");
    }
}

// The list as a table: the column titles in its first row, then one row a row of the list,
// each cell as the list shows it.
void typeTable(vomar::office::MSWORDCLASS& word, const std::vector<QxlistRow>& rows,
               const QxispisRecord& layout, const DocumentWidths& widths) {
    const auto joined = [](const std::vector<std::string>& cells) {
        std::string line;
        for (std::size_t k = 0; k < cells.size(); ++k) {
            line += (k == 0 ? "" : "\t") + cells[k];
        }
        return line + "\r\n";
    };
    std::vector<std::string> cells;
    for (std::size_t k = 0; k < widths.column.size(); ++k) {
        cells.push_back(layout.COLNAZIV[k].clipped());
    }
    word.SETALIGNMENT(0);
    typeText(word, joined(cells));
    for (const QxlistRow& row : rows) {
        for (std::size_t k = 0; k < widths.column.size(); ++k) {
            cells[k] = documentCell(row, layout, static_cast<int>(k));
            std::replace(cells[k].begin(), cells[k].end(), '\t', ' ');
        }
        typeText(word, joined(cells));
    }
    word.CREATETABLE(0, static_cast<std::int16_t>(std::min<std::size_t>(rows.size() + 1, 32767)),
                     0);
}

// What an export does with the office object of its kind.
struct ExportSteps {
    std::function<void(const std::string&)> open; // a file: the template, the export's own
    std::function<void()> create;                 // a new workbook or document
    std::function<void(const std::string&)> save; // as a file
    std::function<void()> closeUnsaved;           // what could not be saved
    std::string cannotCreate;                     // why there is nothing to write into

    vomar::office::SaveSteps saving() const { return {save, closeUnsaved, open}; }
};

// The start of an export: the template opened or a new one made, saved as the export's file
// (an earlier one replaced) and open from it. The outcome's failure says why not; what
// could not be saved is closed, not left for the office program to show.
ExportOutcome beginExport(vomar::office::MSOFFICECLASS& office, const std::string& source,
                          std::string file, const ExportSteps& steps) {
    ExportOutcome outcome{std::move(file), {}};
    const std::size_t mark = office.errorCount();
    if (!source.empty()) {
        steps.open(source);
        outcome.failure =
            failureSince(office, mark,
                         cp("Predložak ") + rt::utf8ToCp1250(source) + cp(" se ne može otvoriti."));
    } else {
        steps.create();
        outcome.failure = failureSince(office, mark, steps.cannotCreate);
    }
    if (!outcome.saved()) {
        return outcome;
    }
    outcome.failure = vomar::office::saveReplacing(office, outcome.file, steps.saving());
    if (!outcome.saved()) {
        steps.closeUnsaved();
    }
    return outcome;
}

// The end of an export whose rows were written since `mark`: saved again with them and shown
// now, or closed unsaved with the reason when a step failed.
void finishExport(ExportOutcome& outcome, vomar::office::MSOFFICECLASS& office, std::size_t mark,
                  const ExportSteps& steps, rt::automation::OleContainerHost* window, int control) {
    outcome.failure = failureSince(office, mark, cp("Redovi popisa se ne mogu upisati."));
    if (outcome.saved()) {
        // Shown from its file: it is saved with the rows in it, and shown now.
        outcome.failure = vomar::office::saveReplacing(office, outcome.file, steps.saving());
    }
    if (!outcome.saved()) {
        steps.closeUnsaved();
        return;
    }
    showNow(window, control);
}

} // namespace

int exportedColumns(const QxispisRecord& layout) {
    return std::clamp<int>(layout.COLBROJ, specifiedColumns, shownColumns);
}

ExportOutcome exportToSpreadsheet(vomar::office::MSEXCELCLASS& excel,
                                  rt::automation::OleContainerHost* window, int control,
                                  std::string_view key, const std::vector<QxlistRow>& rows,
                                  const QxispisRecord& layout) {
    const std::string name(rt::trim(key));
    const std::string source = exportTemplate(name, {".xlsx", ".XLS", ".xls"});
    excel.INIT(window, control, 1, 1, 1);
    rt::ui::WaitCursor wait;
    const ExportSteps steps{[&](const std::string& file) { excel.OPENFILE(file); },
                            [&] { excel.CREATEFILE(); },
                            [&](const std::string& file) { excel.SAVE(file); },
                            [&] { excel.CLOSE(0); }, cp("Nova tablica se ne može napraviti.")};
    ExportOutcome outcome = beginExport(excel, source, exportFilePath(name, ".xlsx"), steps);
    if (!outcome.saved()) {
        return outcome;
    }
    const std::size_t mark = excel.errorCount();
    const int columns = exportedColumns(layout);
    // The longest shown text of each column, for its width (a template's titles are its own:
    // only the list's cells count there).
    std::vector<std::size_t> longest(static_cast<std::size_t>(columns), 0);
    if (source.empty()) {
        excel.ASSIGN("A1", name);
        writeColumnTitles(excel, layout, columns);
        for (int k = 0; k < columns; ++k) {
            longest[static_cast<std::size_t>(k)] = layout.COLNAZIV[k].clipped().size();
        }
    } else {
        clearListArea(excel, readTemplateArea(excel, firstListRow, columns), firstListRow,
                      static_cast<int>(rows.size()));
    }
    int line = firstListRow;
    for (const QxlistRow& row : rows) {
        for (int k = 0; k < columns; ++k) {
            const SpreadsheetCell cell =
                spreadsheetCell(row.A[static_cast<std::size_t>(k)], columnType(layout, k),
                                layout.COLPICTURE[k].clipped());
            if (cell.kind == SpreadsheetCell::Kind::none) {
                continue; // the cell is empty: new, or emptied with the template's area
            }
            const std::string range = columnLetter(k) + std::to_string(line);
            if (!cell.numberFormat.empty()) {
                excel.SETNUMBERFORMAT(range, cell.numberFormat);
            }
            excel.ASSIGN(range, cell.value);
            auto& widest = longest[static_cast<std::size_t>(k)];
            widest = std::max(widest, shownLength(cell));
        }
        ++line;
    }
    setColumnWidths(excel, longest, !source.empty());
    finishExport(outcome, excel, mark, steps, window, control);
    return outcome;
}

DocumentWidths measureDocument(const std::vector<QxlistRow>& rows, const QxispisRecord& layout) {
    DocumentWidths widths;
    const int columns = std::min<int>(layout.COLBROJ, shownColumns);
    widths.column.assign(static_cast<std::size_t>(columns), 0);
    for (int k = 0; k < columns; ++k) {
        widths.column[static_cast<std::size_t>(k)] = layout.COLNAZIV[k].clipped().size();
    }
    for (const QxlistRow& row : rows) {
        for (int k = 0; k < columns; ++k) {
            auto& widest = widths.column[static_cast<std::size_t>(k)];
            widest = std::max(widest, documentCell(row, layout, k).size());
        }
    }
    for (const std::size_t w : widths.column) {
        widths.line += w;
    }
    widths.line += widths.column.size();
    return widths;
}

std::string documentTitles(const QxispisRecord& layout, const DocumentWidths& widths) {
    std::vector<std::string> titles;
    for (std::size_t k = 0; k < widths.column.size(); ++k) {
        titles.push_back(layout.COLNAZIV[k].clipped());
    }
    return documentCells(titles, widths);
}

std::string documentLine(const QxlistRow& row, const QxispisRecord& layout,
                         const DocumentWidths& widths) {
    std::vector<std::string> cells;
    for (std::size_t k = 0; k < widths.column.size(); ++k) {
        cells.push_back(documentCell(row, layout, static_cast<int>(k)));
    }
    return documentCells(cells, widths);
}

ExportOutcome exportToDocument(vomar::office::MSWORDCLASS& word,
                               rt::automation::OleContainerHost* window, int control,
                               std::string_view key, const std::vector<QxlistRow>& rows,
                               const QxispisRecord& layout, std::string_view organisation) {
    const DocumentWidths widths = measureDocument(rows, layout);
    const std::string name(rt::trim(key));
    const std::string source = exportTemplate(name, {".docx", ".doc"});
    word.INIT(window, control, 1, 1, 1);
    rt::ui::WaitCursor wait;
    const ExportSteps steps{[&](const std::string& file) { word.OPENDOC(file, 0); },
                            [&] { word.CREATEDOC(); },
                            [&](const std::string& file) { word.SAVE(file); },
                            [&] { word.CLOSEDOC(0); }, cp("Novi dokument se ne može napraviti.")};
    ExportOutcome outcome = beginExport(word, source, exportFilePath(name, ".docx"), steps);
    if (!outcome.saved()) {
        return outcome;
    }
    const std::size_t mark = word.errorCount();
    const DocumentPage page = fitPage(word, widths.line);
    // A list too wide for every page is set as a table: each row one row of it, its text
    // wrapped within its cells.
    const std::size_t ruled = page.fits ? widths.line : page.characters;
    word.SETHEADER(rt::trim(organisation), 1, "Arial", 12, 0, 0, 0);
    word.SETFONT("Courier");
    word.SETFONTSIZE(static_cast<std::int16_t>(page.fontSize));
    dashes(word, ruled);
    if (page.fits) {
        typeLines(word, rows, layout, widths);
    } else {
        typeTable(word, rows, layout, widths);
    }
    typeText(word, "\r\n");
    dashes(word, ruled);
    word.SETFONT("Ariel");
    word.SETFONTSIZE(8);
    word.SETALIGNMENT(1);
    typeText(word, " -  Kraj ispisa - \r\n");
    finishExport(outcome, word, mark, steps, window, control);
    return outcome;
}

} // namespace reports
