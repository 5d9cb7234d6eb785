// Writing a workbook as an .xlsx file through libxlsxwriter.

#include "runtime/automation/cell_format.h"
#include "runtime/automation/dispatch.h"
#include "runtime/automation/workbook_files.h"
#include "runtime/core/cp1250.h"

#include <map>
#include <tuple>
#include <xlsxwriter.h>

namespace rt::automation {

namespace {

// index is 1-based, 1 to 16, and the table gives 0xRRGGBB as the library takes it; 3 gives
// 0xFF0000, while 0 or anything above 16 gives 0.
lxw_color_t paletteColor(int index) {
    static const lxw_color_t palette[] = {
        0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
        0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080};
    return index >= 1 && index <= 16 ? palette[index - 1] : lxw_color_t{0};
}

// 0xBBGGRR back to the library's 0xRRGGBB; 0x7D491F gives 0x1F497D.
lxw_color_t fromWindowsColour(std::uint32_t bgr) {
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

// A colour of a fill or a border as the library takes it (its black is not 0, which means none).
lxw_color_t libraryColour(std::uint32_t bgr) {
    const lxw_color_t rgb = fromWindowsColour(bgr);
    return rgb == 0 ? lxw_color_t{LXW_COLOR_BLACK} : rgb;
}

std::string colourKey(const CellColour& colour) {
    // None is written as "-" so that it differs from a present colour 0, which is "0".
    return colour ? std::to_string(*colour) : std::string("-");
}

std::string decorationKey(const CellStyle& style) {
    // Covers the fill and all four sides; a solid fill of Windows colour 255 with no background
    // and no lines gives "1:255:-|0:-|0:-|0:-|0:-".
    std::string key = std::to_string(style.fill.pattern) + ':' + colourKey(style.fill.foreground) +
                      ':' + colourKey(style.fill.background);
    for (const CellBorder* side :
         {&style.borders.left, &style.borders.right, &style.borders.top, &style.borders.bottom}) {
        key += '|' + std::to_string(side->style) + ':' + colourKey(side->colour);
    }
    return key;
}

// The cell's background and the lines around it.
void setDecorations(lxw_format* format, const CellStyle& style) {
    // The pattern number, in fillPatterns order, is passed unchanged as the library's pattern;
    // colours are set only when a pattern is drawn.
    if (style.fill.pattern != 0) {
        format_set_pattern(format, static_cast<std::uint8_t>(style.fill.pattern));
        if (style.fill.foreground) {
            format_set_fg_color(format, libraryColour(*style.fill.foreground));
        }
        if (style.fill.background) {
            format_set_bg_color(format, libraryColour(*style.fill.background));
        }
    }
    using SetStyle = void (*)(lxw_format*, std::uint8_t);
    using SetColour = void (*)(lxw_format*, lxw_color_t);
    // Pairs each side with its library setters so one loop handles all four; style numbers in
    // borderStyles order are passed unchanged, and a colour is set only for a drawn side.
    const std::tuple<const CellBorder&, SetStyle, SetColour> sides[] = {
        {style.borders.left, format_set_left, format_set_left_color},
        {style.borders.right, format_set_right, format_set_right_color},
        {style.borders.top, format_set_top, format_set_top_color},
        {style.borders.bottom, format_set_bottom, format_set_bottom_color}};
    for (const auto& [border, setStyle, setColour] : sides) {
        if (border.style != 0) {
            setStyle(format, static_cast<std::uint8_t>(border.style));
            if (border.colour) {
                setColour(format, libraryColour(*border.colour));
            }
        }
    }
}

// Accepts two numberings for most alignments, so 2 and -4131 both give left; any value not listed
// gives LXW_ALIGN_NONE, and get then sets no horizontal alignment.
std::uint8_t horizontalAlign(int value) {
    switch (value) {
    case 2:
    case -4131:
        return LXW_ALIGN_LEFT;
    case 3:
    case -4108:
        return LXW_ALIGN_CENTER;
    case 4:
    case -4152:
        return LXW_ALIGN_RIGHT;
    case 5:
        return LXW_ALIGN_FILL;
    case 6:
    case -4130:
        return LXW_ALIGN_JUSTIFY;
    case 7:
        return LXW_ALIGN_CENTER_ACROSS;
    case -4117:
        return LXW_ALIGN_DISTRIBUTED;
    default:
        return LXW_ALIGN_NONE;
    }
}

// Values not listed, 3 among them, give LXW_ALIGN_NONE, and get then sets no vertical alignment.
std::uint8_t verticalAlign(int value) {
    switch (value) {
    case 1:
    case -4160:
        return LXW_ALIGN_VERTICAL_TOP;
    case 2:
    case -4108:
        return LXW_ALIGN_VERTICAL_CENTER;
    case 4:
    case -4130:
        return LXW_ALIGN_VERTICAL_JUSTIFY;
    case 5:
    case -4117:
        return LXW_ALIGN_VERTICAL_DISTRIBUTED;
    default:
        return LXW_ALIGN_NONE; // bottom, the file format's default
    }
}

// Every value not listed gives single, including the 2 that readStyles stores for a single
// underline; get never passes 0.
std::uint8_t underlineStyle(int value) {
    switch (value) {
    case 0:
    case -4142:
        return LXW_UNDERLINE_NONE;
    case -4119:
    case 3:
        return LXW_UNDERLINE_DOUBLE;
    case 4:
        return LXW_UNDERLINE_SINGLE_ACCOUNTING;
    case 5:
        return LXW_UNDERLINE_DOUBLE_ACCOUNTING;
    default:
        return LXW_UNDERLINE_SINGLE;
    }
}

std::string styleKey(const CellStyle& style) {
    const CellFont& font = style.font;
    // '\x1F' keeps neighbouring fields apart: without it, font "Arial" at size 11 and "Arial1" at
    // size 1 would both start "Arial11.000000". Bold and italic need none, each being one digit.
    return font.name + '\x1F' + std::to_string(font.size) + '\x1F' + std::to_string(font.bold) +
           std::to_string(font.italic) + '\x1F' + std::to_string(font.underline) + '\x1F' +
           std::to_string(font.rgb) + '\x1F' + std::to_string(font.colorIndex) + '\x1F' +
           style.numberFormat + '\x1F' + std::to_string(style.horizontal) + '\x1F' +
           std::to_string(style.vertical) + '\x1F' + std::to_string(style.wrap) + '\x1F' +
           decorationKey(style);
}

// Gives each distinct style one library format, created on first use, and returns the same pointer
// for equal styles. The library workbook owns the formats, so the pointers are valid only until
// workbook_close; one cache serves every sheet of a workbook.
class FormatCache {
public:
    explicit FormatCache(lxw_workbook* workbook) : workbook_(workbook) {}

    lxw_format* get(const CellStyle& style) {
        // The default style returns null, and the library then writes the cell with its default
        // format.
        if (style == CellStyle{}) {
            return nullptr;
        }
        const std::string key = styleKey(style);
        if (const auto found = formats_.find(key); found != formats_.end()) {
            return found->second;
        }
        lxw_format* format = workbook_add_format(workbook_);
        const CellFont& font = style.font;
        format_set_font_name(format, rt::cp1250ToUtf8(font.name).c_str());
        format_set_font_size(format, font.size);
        if (font.bold) {
            format_set_bold(format);
        }
        if (font.italic) {
            format_set_italic(format);
        }
        if (font.underline != 0) {
            format_set_underline(format, underlineStyle(font.underline));
        }
        // A palette index takes precedence over rgb; rgb 0 sets no font colour at all.
        if (font.colorIndex != 0) {
            format_set_font_color(format, paletteColor(font.colorIndex));
        } else if (font.rgb != 0) {
            format_set_font_color(format, fromWindowsColour(font.rgb));
        }
        // "General" is not set, since a format without a number format already shows numbers that
        // way.
        if (style.numberFormat != "General") {
            format_set_num_format(format, rt::cp1250ToUtf8(style.numberFormat).c_str());
        }
        if (const auto align = horizontalAlign(style.horizontal); align != LXW_ALIGN_NONE) {
            format_set_align(format, align);
        }
        if (const auto align = verticalAlign(style.vertical); align != LXW_ALIGN_NONE) {
            // Both alignments go through format_set_align, which tells them apart by value.
            format_set_align(format, align);
        }
        if (style.wrap != 0) {
            format_set_text_wrap(format);
        }
        setDecorations(format, style);
        formats_.emplace(key, format);
        return format;
    }

private:
    lxw_workbook* workbook_;
    // Keyed by styleKey, so two styles equal in every written field share one format.
    std::map<std::string, lxw_format*> formats_;
};

std::string headerFooterText(const std::string& left, const std::string& centre,
                             const std::string& right) {
    // Doubles each '&', so "A&B" becomes "A&&B" and is not read as a header code; the result is
    // then converted to UTF-8.
    auto escaped = [](const std::string& text) {
        std::string out;
        for (const char c : text) {
            out += c;
            if (c == '&') {
                out += '&';
            }
        }
        return rt::cp1250ToUtf8(out);
    };
    std::string text;
    // Each non-empty section gets its &L, &C or &R prefix; three empty sections give an empty
    // text, which the callers skip.
    if (!left.empty()) {
        text += "&L" + escaped(left);
    }
    if (!centre.empty()) {
        text += "&C" + escaped(centre);
    }
    if (!right.empty()) {
        text += "&R" + escaped(right);
    }
    // At most the first 255 bytes of the UTF-8 text are kept.
    return text.substr(0, 255);
}

void check(lxw_error error, const std::string& what) {
    if (error != LXW_NO_ERROR) {
        // Every library failure becomes an AutomationError that names the step and carries the
        // library's message.
        throw AutomationError("Cannot save the workbook (" + what + "): " + lxw_strerror(error));
    }
}

void writeSheet(lxw_worksheet* sheet, const Worksheet& model, FormatCache& formats) {
    // Styled columns are written with the model's width for them, and the next loop writes only
    // the widths of unstyled columns, so each column is set once. The model numbers columns from
    // 1, the library from 0.
    for (const auto& [column, style] : model.columnStyles) {
        check(worksheet_set_column(sheet, static_cast<lxw_col_t>(column - 1),
                                   static_cast<lxw_col_t>(column - 1), model.columnWidth(column),
                                   formats.get(style)),
              "column");
    }
    for (const auto& [column, width] : model.columnWidths) {
        if (model.columnStyles.count(column) == 0) {
            check(worksheet_set_column(sheet, static_cast<lxw_col_t>(column - 1),
                                       static_cast<lxw_col_t>(column - 1), width, nullptr),
                  "column");
        }
    }
    // Rows follow the same scheme as columns: styled rows with their height, then heights of
    // unstyled rows.
    for (const auto& [row, style] : model.rowStyles) {
        check(worksheet_set_row(sheet, static_cast<lxw_row_t>(row - 1), model.rowHeight(row),
                                formats.get(style)),
              "row");
    }
    for (const auto& [row, height] : model.rowHeights) {
        if (model.rowStyles.count(row) == 0) {
            check(worksheet_set_row(sheet, static_cast<lxw_row_t>(row - 1), height, nullptr),
                  "row");
        }
    }
    // Merges come before the cells: the range is created with an empty text in the format of its
    // top-left cell, and the cell loop then writes the top-left value over it.
    for (const CellRect& rect : model.merged) {
        const Cell* first = model.find(rect.top, rect.left);
        check(worksheet_merge_range(sheet, static_cast<lxw_row_t>(rect.top - 1),
                                    static_cast<lxw_col_t>(rect.left - 1),
                                    static_cast<lxw_row_t>(rect.bottom - 1),
                                    static_cast<lxw_col_t>(rect.right - 1), "",
                                    first != nullptr ? formats.get(first->style) : nullptr),
              "merged cells");
    }
    for (const auto& [where, cell] : model.cells) {
        const auto row = static_cast<lxw_row_t>(where.first - 1);
        const auto column = static_cast<lxw_col_t>(where.second - 1);
        lxw_format* format = formats.get(cell.style);
        switch (cell.kind) {
        case CellKind::number:
            check(worksheet_write_number(sheet, row, column, cell.number, format), "number");
            break;
        case CellKind::boolean:
            check(worksheet_write_boolean(sheet, row, column, cell.number != 0, format), "truth");
            break;
        case CellKind::text:
            if (!cell.text.empty()) {
                // CP1250 has one byte per character, so the cut keeps at most 32767 characters
                // before conversion.
                const std::string text = rt::cp1250ToUtf8(cell.text.substr(0, 32767));
                check(worksheet_write_string(sheet, row, column, text.c_str(), format), "text");
                break;
            }
            // An empty text is handled like an empty cell.
            [[fallthrough]];
        case CellKind::empty:
            // An empty cell without a format is not written at all.
            if (format != nullptr) {
                check(worksheet_write_blank(sheet, row, column, format), "cell");
            }
            break;
        }
    }
    if (model.autoFilter) {
        const CellRect& rect = *model.autoFilter;
        check(worksheet_autofilter(sheet, static_cast<lxw_row_t>(rect.top - 1),
                                   static_cast<lxw_col_t>(rect.left - 1),
                                   static_cast<lxw_row_t>(rect.bottom - 1),
                                   static_cast<lxw_col_t>(rect.right - 1)),
              "filter");
    }
    const SheetPageSetup& page = model.pageSetup;
    // The paper size number is passed to the library unchanged.
    worksheet_set_paper(sheet, static_cast<std::uint8_t>(page.paperSize));
    if (page.orientation == 2) {
        worksheet_set_landscape(sheet);
    }
    // The model keeps margins in points and the library takes inches, 72 points each, so a
    // 54-point margin becomes 0.75.
    worksheet_set_margins(sheet, page.leftMargin / 72.0, page.rightMargin / 72.0,
                          page.topMargin / 72.0, page.bottomMargin / 72.0);
    const std::string header =
        headerFooterText(page.leftHeader, page.centerHeader, page.rightHeader);
    if (!header.empty()) {
        check(worksheet_set_header(sheet, header.c_str()), "header");
    }
    const std::string footer =
        headerFooterText(page.leftFooter, page.centerFooter, page.rightFooter);
    if (!footer.empty()) {
        check(worksheet_set_footer(sheet, footer.c_str()), "footer");
    }
    const CellRect& selection = model.selection;
    // A selection of whole columns or rows is not written, leaving the library's default
    // selection.
    if (!selection.wholeColumns() && !selection.wholeRows()) {
        worksheet_set_selection(sheet, static_cast<lxw_row_t>(selection.top - 1),
                                static_cast<lxw_col_t>(selection.left - 1),
                                static_cast<lxw_row_t>(selection.bottom - 1),
                                static_cast<lxw_col_t>(selection.right - 1));
    }
}

} // namespace

void writeXlsx(const Workbook& workbook, const std::filesystem::path& file) {
    // Written beside the target first, so that a failure leaves an earlier file as it was.
    const std::filesystem::path partial =
        file.parent_path() / ("." + file.filename().string() + ".partial");
    // The library writes the file when the workbook is closed, and it writes it to the partial
    // path.
    lxw_workbook* output = workbook_new(partial.c_str());
    if (output == nullptr) {
        throw AutomationError("Cannot save the workbook as \"" + rt::utf8ToCp1250(file.string()) +
                              "\"");
    }
    // One error_code serves every remove and the rename; only the rename's result is checked.
    std::error_code ignored;
    try {
        FormatCache formats(output);
        for (std::size_t index = 0; index < workbook.sheets.size(); ++index) {
            const Worksheet& model = *workbook.sheets[index];
            lxw_worksheet* sheet =
                workbook_add_worksheet(output, rt::cp1250ToUtf8(model.name).c_str());
            if (sheet == nullptr) {
                throw AutomationError("The sheet name \"" + model.name + "\" is not allowed");
            }
            writeSheet(sheet, model, formats);
            // activeSheet is matched by position in the model's sheet list.
            if (index == workbook.activeSheet) {
                worksheet_activate(sheet);
            }
        }
    } catch (...) {
        // Closed even on failure so the library releases the workbook; the partial file it leaves
        // is then removed and the error rethrown.
        workbook_close(output);
        std::filesystem::remove(partial, ignored);
        throw;
    }
    const lxw_error error = workbook_close(output);
    if (error != LXW_NO_ERROR) {
        std::filesystem::remove(partial, ignored);
        throw AutomationError("Cannot save the workbook as \"" + rt::utf8ToCp1250(file.string()) +
                              "\": " + lxw_strerror(error));
    }
    // Moves the finished file onto the target; if that fails, the partial file is removed and the
    // error is reported.
    std::filesystem::rename(partial, file, ignored);
    if (ignored) {
        std::filesystem::remove(partial, ignored);
        throw AutomationError("Cannot save the workbook as \"" + rt::utf8ToCp1250(file.string()) +
                              "\"");
    }
}

} // namespace rt::automation
