// Reading .xlsx workbooks: the sheets, their cells with the values and formats that matter
// for showing them, column widths, row heights and merged areas.

#include "runtime/automation/cell_format.h"
#include "runtime/automation/dispatch.h"
#include "runtime/automation/document_path.h"
#include "runtime/automation/workbook_files.h"
#include "runtime/automation/xlsx_decorations.h"
#include "runtime/automation/xml_parts.h"
#include "runtime/automation/zip_archive.h"
#include "runtime/core/cp1250.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <pugixml.hpp>
#include <vector>

namespace rt::automation {

namespace {

using xml::child;
using xml::eachChild;
using xml::localName;
using xml::parsePart;

// The text of a string item: its <t>, or the <t> of each run.
std::string itemText(const pugi::xml_node& item) {
    std::string text;
    // Only direct <t> children and the <t> of each <r> run are joined, in document order; any
    // other child of the item adds nothing.
    for (pugi::xml_node part : item.children()) {
        if (localName(part) == "t") {
            text += part.text().get();
        } else if (localName(part) == "r") {
            text += child(part, "t").text().get();
        }
    }
    return text;
}

std::string resolveTarget(std::string_view target) {
    // A target starting with '/' is taken from the archive root without the slash; any other is
    // relative to xl/, so "worksheets/sheet2.xml" becomes "xl/worksheets/sheet2.xml".
    if (!target.empty() && target.front() == '/') {
        return std::string(target.substr(1));
    }
    return "xl/" + std::string(target);
}

// The width in characters that the spreadsheet shows for a width stored in a file, which
// includes the cell padding (5 pixels of a 7-pixel digit in the standard font).
double shownColumnWidth(double stored) {
    // Worked example: stored 9.140625 gives 63.98 + 0.5, floored to 64 pixels, then (64 - 5) / 7 =
    // 8.43 after rounding to two places.
    const double pixels = std::floor(stored * 7 + 0.5);
    // Up to 12 pixels the width is a fraction of 12, so a stored 1 (7 pixels) shows as 0.58.
    const double shown = pixels <= 12 ? pixels / 12 : (pixels - 5) / 7;
    return std::round(shown * 100) / 100;
}

std::uint32_t rgbFromHex(std::string_view argb) {
    // An eight-character value loses its first two characters as the alpha.
    if (argb.size() == 8) {
        argb.remove_prefix(2);
    }
    if (argb.size() != 6) {
        // Any length other than six after that, including an absent attribute, gives 0.
        return 0;
    }
    const unsigned long value = std::strtoul(std::string(argb).c_str(), nullptr, 16);
    const std::uint32_t red = (value >> 16) & 0xFF;
    const std::uint32_t green = (value >> 8) & 0xFF;
    const std::uint32_t blue = value & 0xFF;
    // Returned with red in the low byte, 0xBBGGRR; "FF1F497D" gives 0x7D491F.
    return red | (green << 8) | (blue << 16);
}

std::vector<CellStyle> readStyles(const ZipReader& zip) {
    std::vector<CellStyle> styles;
    const auto text = zip.read("xl/styles.xml");
    // A workbook without a styles part gets no styles, so every cell keeps the default CellStyle.
    if (!text) {
        return styles;
    }
    const pugi::xml_document document = parsePart(*text, "xl/styles.xml", "workbook");
    const pugi::xml_node root = document.document_element();
    std::map<int, std::string> formats;
    // Custom number formats by numFmtId; a later duplicate id overwrites an earlier one.
    eachChild(child(root, "numFmts"), "numFmt", [&](const pugi::xml_node& format) {
        formats[format.attribute("numFmtId").as_int()] =
            rt::utf8ToCp1250(format.attribute("formatCode").value());
    });
    std::vector<CellFont> fonts;
    // Fonts are kept by position, since each xf refers to them by fontId.
    eachChild(child(root, "fonts"), "font", [&](const pugi::xml_node& node) {
        CellFont font;
        if (auto name = child(node, "name")) {
            font.name = rt::utf8ToCp1250(name.attribute("val").value());
        }
        if (auto size = child(node, "sz")) {
            // An <sz> without val reads as 11.
            font.size = size.attribute("val").as_double(11);
        }
        if (auto bold = child(node, "b")) {
            // An element such as <b/> with no val means on, hence the true default; the same holds
            // for <i/>.
            font.bold = bold.attribute("val").as_bool(true);
        }
        if (auto italic = child(node, "i")) {
            font.italic = italic.attribute("val").as_bool(true);
        }
        if (auto underline = child(node, "u")) {
            const std::string_view kind = underline.attribute("val").value();
            // "double" becomes -4119, "none" 0, and any other kind 2; underlineStyle in the writer
            // maps -4119 to double and 2 to single.
            font.underline = kind == "double" ? -4119 : (kind == "none" ? 0 : 2);
        }
        if (auto color = child(node, "color")) {
            // Only an rgb attribute sets the colour; a theme or indexed font colour leaves rgb 0.
            font.rgb = rgbFromHex(color.attribute("rgb").value());
        }
        fonts.push_back(font);
    });
    const auto theme = zip.read("xl/theme/theme1.xml");
    // A missing theme part passes an empty text, so themeColours returns an empty table and theme
    // colours of fills and borders read as none.
    const std::vector<std::uint32_t> themed = themeColours(theme ? *theme : std::string());
    const std::vector<CellFill> fills = readFills(root, themed);
    const std::vector<CellBorders> borders = readBorders(root, themed);
    // Each xf of cellXfs becomes one CellStyle at the same position, the number that cells give in
    // their s attribute.
    eachChild(child(root, "cellXfs"), "xf", [&](const pugi::xml_node& xf) {
        CellStyle style;
        const int formatId = xf.attribute("numFmtId").as_int();
        const auto custom = formats.find(formatId);
        style.numberFormat =
            custom != formats.end() ? custom->second : builtinNumberFormat(formatId);
        // A missing fontId reads as 0, the first font; an id past the list leaves the default
        // font. fillId and borderId below work the same way.
        const auto fontId = static_cast<std::size_t>(xf.attribute("fontId").as_uint());
        if (fontId < fonts.size()) {
            style.font = fonts[fontId];
        }
        if (const auto fillId = xf.attribute("fillId").as_uint(); fillId < fills.size()) {
            style.fill = fills[fillId];
        }
        if (const auto borderId = xf.attribute("borderId").as_uint(); borderId < borders.size()) {
            style.borders = borders[borderId];
        }
        if (auto alignment = child(xf, "alignment")) {
            style.horizontal = horizontalFromWord(alignment.attribute("horizontal").value());
            style.vertical = verticalFromWord(alignment.attribute("vertical").value());
            // wrap is stored as 1 or 0; horizontal, vertical and wrap keep their defaults when the
            // xf has no <alignment>.
            style.wrap = alignment.attribute("wrapText").as_bool() ? 1 : 0;
        }
        styles.push_back(style);
    });
    return styles;
}

std::vector<std::string> readSharedStrings(const ZipReader& zip) {
    std::vector<std::string> strings;
    const auto text = zip.read("xl/sharedStrings.xml");
    if (!text) {
        return strings;
    }
    const pugi::xml_document document = parsePart(*text, "xl/sharedStrings.xml", "workbook");
    eachChild(document.document_element(), "si", [&](const pugi::xml_node& item) {
        // One entry per <si>, so positions match the indexes of cells of type "s".
        strings.push_back(rt::utf8ToCp1250(itemText(item)));
    });
    return strings;
}

// The style that a row or column gives its cells, when it gives one other than the standard.
const CellStyle* styleOf(const pugi::xml_attribute& index, const std::vector<CellStyle>& styles) {
    // Null when the attribute is absent, points past the list, or names a style equal to the
    // default, so the standard style is never stored as a row or column format.
    if (!index) {
        return nullptr;
    }
    const auto at = static_cast<std::size_t>(index.as_uint());
    if (at >= styles.size() || styles[at] == CellStyle{}) {
        return nullptr;
    }
    // The pointer refers into styles; both callers copy the style at once.
    return &styles[at];
}

// What the cells of a sheet are read with: the workbook's styles and shared texts, and
// whether its dates count from 1904.
struct CellSources {
    // References to vectors owned by readXlsx; an instance must not outlive them.
    const std::vector<CellStyle>& styles;
    const std::vector<std::string>& strings;
    bool date1904;
};

void readColumns(const pugi::xml_node& root, Worksheet& sheet,
                 const std::vector<CellStyle>& styles) {
    eachChild(child(root, "cols"), "col", [&](const pugi::xml_node& column) {
        const int first = column.attribute("min").as_int();
        // The range is capped at 1025 columns, so min 1 and max 16384 cover columns 1 to 1025,
        // which bounds both loops below.
        const int last = std::min(column.attribute("max").as_int(), first + 1024);
        if (column.attribute("width")) {
            const double width = shownColumnWidth(column.attribute("width").as_double());
            // c >= 1 ends the loop at once when min is missing or 0, so such a column entry sets
            // nothing.
            for (int c = first; c >= 1 && c <= last; ++c) {
                sheet.columnWidths[c] = width;
            }
        }
        // The format of the column's cells that are yet to be written (a column of texts).
        if (const CellStyle* style = styleOf(column.attribute("style"), styles)) {
            for (int c = first; c >= 1 && c <= last; ++c) {
                sheet.columnStyles[c] = *style;
            }
        }
    });
}

// The value of a cell by its type: a shared text, a text of its own, a formula's text or an
// error, a truth value, else a number (a date of a workbook counted from 1904 moved to 1900).
void readCellValue(const pugi::xml_node& node, Cell& cell, const CellSources& sources) {
    const std::string_view type = node.attribute("t").value();
    const pugi::xml_node value = child(node, "v");
    if (type == "s") {
        // An index past the shared strings gives an empty text instead of failing.
        const auto index = static_cast<std::size_t>(value.text().as_uint());
        cell.kind = CellKind::text;
        cell.text = index < sources.strings.size() ? sources.strings[index] : std::string();
    } else if (type == "inlineStr") {
        cell.kind = CellKind::text;
        cell.text = rt::utf8ToCp1250(itemText(child(node, "is")));
    } else if (type == "str" || type == "e") {
        cell.kind = CellKind::text;
        cell.text = rt::utf8ToCp1250(value.text().get());
    } else if (type == "b") {
        cell.kind = CellKind::boolean;
        // Any nonzero <v> counts as true and is stored as 1.
        cell.number = value.text().as_int() != 0 ? 1 : 0;
    } else if (value) {
        cell.kind = CellKind::number;
        cell.number = value.text().as_double();
        // Depends on the cell's number format, so readRow must set cell.style before calling this;
        // a 1904 serial of 0 becomes 1462.
        if (sources.date1904 && isDateFormat(cell.style.numberFormat)) {
            cell.number += 1462;
        }
    }
}

// A row's height and format, and its cells; a cell without its reference follows the one
// before it.
void readRow(const pugi::xml_node& row, Worksheet& sheet, const CellSources& sources) {
    const int rowNumber = row.attribute("r").as_int();
    // A height is kept only when customHeight is also set.
    if (row.attribute("ht") && row.attribute("customHeight").as_bool()) {
        sheet.rowHeights[rowNumber] = row.attribute("ht").as_double();
    }
    // A row format is kept only when customFormat is set and styleOf finds a non-default style.
    if (row.attribute("customFormat").as_bool()) {
        if (const CellStyle* style = styleOf(row.attribute("s"), sources.styles)) {
            sheet.rowStyles[rowNumber] = *style;
        }
    }
    // Starts at column 1; each cell moves it to its own column plus one, so after C5 a cell
    // without r lands in column 4.
    int nextColumn = 1;
    eachChild(row, "c", [&](const pugi::xml_node& node) {
        // Defaults to the running row and column; a reference, when present, replaces both, so a
        // cell whose r names another row is stored in that row.
        CellRect where{rowNumber, nextColumn, rowNumber, nextColumn};
        if (node.attribute("r")) {
            parseCellRect(node.attribute("r").value(), where);
        }
        nextColumn = where.left + 1;
        Cell cell;
        // A missing s reads as 0 and applies the first style; an index past the list keeps the
        // default.
        const auto styleIndex = static_cast<std::size_t>(node.attribute("s").as_uint());
        if (styleIndex < sources.styles.size()) {
            cell.style = sources.styles[styleIndex];
        }
        readCellValue(node, cell, sources);
        // A later cell at the same position replaces the earlier one.
        sheet.cells[{where.top, where.left}] = std::move(cell);
    });
}

void readAreas(const pugi::xml_node& root, Worksheet& sheet) {
    eachChild(child(root, "mergeCells"), "mergeCell", [&](const pugi::xml_node& merge) {
        CellRect rect;
        // A reference that parseCellRect rejects is skipped, here and for the filter below.
        if (parseCellRect(merge.attribute("ref").value(), rect)) {
            sheet.merged.push_back(rect);
        }
    });
    if (auto filter = child(root, "autoFilter")) {
        CellRect rect;
        if (parseCellRect(filter.attribute("ref").value(), rect)) {
            sheet.autoFilter = rect;
        }
    }
}

void readSheet(const ZipReader& zip, const std::string& entry, Worksheet& sheet,
               const CellSources& sources) {
    const auto text = zip.read(entry);
    if (!text) {
        // A sheet listed in the workbook whose part is absent aborts the whole read.
        throw AutomationError("The workbook part \"" + entry + "\" is missing");
    }
    const pugi::xml_document document = parsePart(*text, entry, "workbook");
    const pugi::xml_node root = document.document_element();
    readColumns(root, sheet, sources.styles);
    eachChild(child(root, "sheetData"), "row",
              [&](const pugi::xml_node& row) { readRow(row, sheet, sources); });
    readAreas(root, sheet);
}

} // namespace

Workbook readXlsx(const std::filesystem::path& file) {
    const ZipReader zip(file);
    const auto workbookText = zip.read("xl/workbook.xml");
    if (!workbookText) {
        // Without xl/workbook.xml the file is refused.
        throw AutomationError("The file \"" + rt::utf8ToCp1250(file.string()) +
                              "\" is no workbook");
    }
    const pugi::xml_document workbookXml = parsePart(*workbookText, "xl/workbook.xml", "workbook");
    const pugi::xml_node root = workbookXml.document_element();
    // An absent workbookPr or attribute reads as false, the 1900 date system.
    const bool date1904 = child(root, "workbookPr").attribute("date1904").as_bool();

    std::map<std::string, std::string> targets;
    if (const auto relations = zip.read("xl/_rels/workbook.xml.rels")) {
        const pugi::xml_document relationsXml =
            parsePart(*relations, "xl/_rels/workbook.xml.rels", "workbook");
        // Maps each relationship Id to an archive path through resolveTarget; without the rels
        // part the map stays empty and every sheet falls back to its sheetN.xml name.
        eachChild(relationsXml.document_element(), "Relationship", [&](const pugi::xml_node& r) {
            targets[r.attribute("Id").value()] = resolveTarget(r.attribute("Target").value());
        });
    }
    // Styles and shared strings are read once and shared by every sheet through CellSources.
    const std::vector<CellStyle> styles = readStyles(zip);
    const std::vector<std::string> strings = readSharedStrings(zip);

    Workbook workbook;
    workbook.path = file;
    workbook.name = documentName(file);
    std::size_t index = 0;
    eachChild(child(root, "sheets"), "sheet", [&](const pugi::xml_node& node) {
        auto sheet = std::make_shared<Worksheet>(rt::utf8ToCp1250(node.attribute("name").value()));
        std::string relation;
        // Takes the value of any attribute whose name ends in ":id", whatever its prefix; if
        // several match, the last one wins.
        for (pugi::xml_attribute attribute : node.attributes()) {
            const std::string_view name = attribute.name();
            if (name.size() >= 3 && name.substr(name.size() - 3) == ":id") {
                relation = attribute.value();
            }
        }
        const auto target = targets.find(relation);
        // An id not in the relationships falls back by position: the third sheet reads
        // xl/worksheets/sheet3.xml.
        const std::string entry = target != targets.end()
                                      ? target->second
                                      : "xl/worksheets/sheet" + std::to_string(index + 1) + ".xml";
        readSheet(zip, entry, *sheet, {styles, strings, date1904});
        workbook.sheets.push_back(std::move(sheet));
        ++index;
    });
    if (workbook.sheets.empty()) {
        // A workbook without sheets still gets one empty sheet, which keeps size() - 1 below from
        // wrapping around.
        workbook.sheets.push_back(std::make_shared<Worksheet>("List1"));
    }
    const auto active = child(child(root, "bookViews"), "workbookView").attribute("activeTab");
    // Clamped to the last sheet: activeTab 5 with three sheets gives 2, and a missing activeTab
    // gives 0.
    workbook.activeSheet = std::min<std::size_t>(active.as_uint(), workbook.sheets.size() - 1);
    return workbook;
}

} // namespace rt::automation
