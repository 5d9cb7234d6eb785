/*
 * Turns the fill and border lists of a workbook's styles part into CellFill and CellBorders
 * values, and its theme part into a table of colours. themeColours runs first, and its table is
 * passed to readFills and readBorders, which call colourOf for each colour element they meet.
 * Colours are kept as Windows colour values (0xBBGGRR). An rgb value is parsed as 0xRRGGBB,
 * tinted, then swapped. A theme value is swapped back to 0xRRGGBB for the tint and swapped again.
 * Patterns and border styles are stored as their position in the name tables, and fillPatternName
 * and borderStyleName map those numbers back to names.
 */
#include "runtime/automation/xlsx_decorations.h"

#include "runtime/automation/xml_parts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

namespace rt::automation {

namespace {

using xml::child;
using xml::eachChild;

// A pattern's number is its position here, so the order must not change: readFills stores the
// position, fillPatternName indexes by it, and 0 stands for no fill.
constexpr std::array<std::string_view, 19> fillPatterns = {
    "none",           "solid",           "mediumGray",    "darkGray",  "lightGray",
    "darkHorizontal", "darkVertical",    "darkDown",      "darkUp",    "darkGrid",
    "darkTrellis",    "lightHorizontal", "lightVertical", "lightDown", "lightUp",
    "lightGrid",      "lightTrellis",    "gray125",       "gray0625"};

// Numbered by position like fillPatterns; 0, "none", means no line, and borderOf reads no colour
// for it.
constexpr std::array<std::string_view, 14> borderStyles = {"none",
                                                           "thin",
                                                           "medium",
                                                           "dashed",
                                                           "dotted",
                                                           "thick",
                                                           "double",
                                                           "hair",
                                                           "mediumDashed",
                                                           "dashDot",
                                                           "mediumDashDot",
                                                           "dashDotDot",
                                                           "mediumDashDotDot",
                                                           "slantDashDot"};

template <std::size_t N>
int numberOf(const std::array<std::string_view, N>& names, std::string_view name) {
    // Linear search; an empty or unknown name is not found and becomes 0, the same as "none".
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? 0 : static_cast<int>(found - names.begin());
}

// The standard palette's first 24 entries (0 to 7 and again 8 to 15 the basic colours, then
// their darker halves), as 0xRRGGBB.
constexpr std::array<std::uint32_t, 24> palette = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080};

// Swaps the red and blue bytes, 0xRRGGBB to 0xBBGGRR; 0x123456 becomes 0x563412. The swap is its
// own inverse, so the same function also converts back.
std::uint32_t windowsColour(std::uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// 0xRRGGBB of "FFRRGGBB" or "RRGGBB"; none for anything else.
CellColour hexColour(std::string_view text) {
    // The first two characters of an eight-character value, the alpha, are dropped whatever they
    // are; "FFC6EFCE" becomes "C6EFCE".
    if (text.size() == 8) {
        text.remove_prefix(2);
    }
    // Any other length after that, or any non-hex character, gives none, so strtoul below only
    // ever sees six hex digits.
    if (text.size() != 6 || !std::all_of(text.begin(), text.end(), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c)) != 0;
        })) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(std::strtoul(std::string(text).c_str(), nullptr, 16));
}

// One channel lightened (tint > 0) or darkened (tint < 0) as the spreadsheet applies a
// theme colour's tint: on its luminance, here approximated on each channel.
std::uint32_t tinted(std::uint32_t channel, double tint) {
    const double value = static_cast<double>(channel);
    // Worked numbers: channel 200 with tint 0.4 gives 200 + 55 * 0.4 = 222; with tint -0.25 it
    // gives 200 * 0.75 = 150.
    const double result = tint < 0 ? value * (1 + tint) : value + (255 - value) * tint;
    // Rounded to the nearest integer and clamped, so even a tint outside -1 to 1 still yields a
    // byte.
    return static_cast<std::uint32_t>(std::clamp(std::lround(result), 0L, 255L));
}

std::uint32_t withTint(std::uint32_t rgb, double tint) {
    // A zero tint, which colourOf passes when the attribute is absent, returns the colour
    // untouched.
    if (tint == 0) {
        return rgb;
    }
    return (tinted((rgb >> 16) & 0xFF, tint) << 16) | (tinted((rgb >> 8) & 0xFF, tint) << 8) |
           tinted(rgb & 0xFF, tint);
}

// A theme colour of the colour scheme: <a:srgbClr val="..."/> or <a:sysClr lastClr="..."/>.
std::uint32_t schemeColour(const pugi::xml_node& entry) {
    if (auto rgb = child(entry, "srgbClr")) {
        // A value that is not six or eight hex digits gives 0, black, as does an entry with
        // neither form.
        return hexColour(rgb.attribute("val").value()).value_or(0);
    }
    if (auto system = child(entry, "sysClr")) {
        return hexColour(system.attribute("lastClr").value()).value_or(0);
    }
    return 0;
}

CellBorder borderOf(const pugi::xml_node& side, const std::vector<std::uint32_t>& theme) {
    CellBorder border;
    if (side) {
        border.style = numberOf(borderStyles, side.attribute("style").value());
        // The colour is read only for a drawn line; a side with style 0 keeps the default colour.
        if (border.style != 0) {
            border.colour = colourOf(child(side, "color"), theme);
        }
    }
    return border;
}

} // namespace

std::vector<std::uint32_t> themeColours(std::string_view themeXml) {
    std::vector<std::uint32_t> colours;
    pugi::xml_document document;
    // An empty or unparsable theme gives an empty table, and colourOf then returns none for every
    // theme colour.
    if (themeXml.empty() || !document.load_buffer(themeXml.data(), themeXml.size())) {
        return colours;
    }
    const pugi::xml_node scheme =
        child(child(document.document_element(), "themeElements"), "clrScheme");
    // The scheme lists dark 1 before light 1 and dark 2 before light 2; the styles number
    // the lights first.
    for (const char* name : {"lt1", "dk1", "lt2", "dk2", "accent1", "accent2", "accent3", "accent4",
                             "accent5", "accent6", "hlink", "folHlink"}) {
        // Twelve entries once the part parses; a scheme entry that is missing adds 0, so the later
        // indexes stay in place.
        colours.push_back(windowsColour(schemeColour(child(scheme, name))));
    }
    return colours;
}

CellColour colourOf(const pugi::xml_node& colour, const std::vector<std::uint32_t>& theme) {
    if (!colour) {
        return std::nullopt;
    }
    // A missing tint reads as 0, which withTint leaves unchanged.
    const double tint = colour.attribute("tint").as_double(0);
    if (auto rgb = colour.attribute("rgb")) {
        const CellColour value = hexColour(rgb.value());
        // The tint is applied to 0xRRGGBB before the swap to Windows order; unreadable hex gives
        // none.
        return value ? CellColour(windowsColour(withTint(*value, tint))) : std::nullopt;
    }
    if (auto index = colour.attribute("indexed")) {
        // An index that cannot be read becomes 64, past the 24 palette entries, so it gives none,
        // as does any index of 24 or more. Indexed colours are never tinted.
        const auto at = static_cast<std::size_t>(index.as_uint(64));
        return at < palette.size() ? CellColour(windowsColour(palette[at])) : std::nullopt;
    }
    if (auto index = colour.attribute("theme")) {
        // Defaulting to theme.size() makes an unreadable index fall outside the table, and so does
        // any index when the table is empty.
        const auto at = static_cast<std::size_t>(index.as_uint(theme.size()));
        if (at < theme.size()) {
            // The stored theme colour is already in Windows order, so it is swapped to 0xRRGGBB
            // for withTint and then swapped back.
            return windowsColour(withTint(windowsColour(theme[at]), tint));
        }
    }
    return std::nullopt;
}

std::vector<CellFill> readFills(const pugi::xml_node& styles,
                                const std::vector<std::uint32_t>& theme) {
    std::vector<CellFill> fills;
    // Every <fill> adds one entry, even one without patternFill, so positions match the fillId
    // numbers that readStyles looks up.
    eachChild(child(styles, "fills"), "fill", [&](const pugi::xml_node& node) {
        CellFill fill;
        if (auto pattern = child(node, "patternFill")) {
            fill.pattern = numberOf(fillPatterns, pattern.attribute("patternType").value());
            if (fill.pattern != 0) {
                fill.foreground = colourOf(child(pattern, "fgColor"), theme);
                fill.background = colourOf(child(pattern, "bgColor"), theme);
            }
        }
        fills.push_back(fill);
    });
    return fills;
}

std::vector<CellBorders> readBorders(const pugi::xml_node& styles,
                                     const std::vector<std::uint32_t>& theme) {
    std::vector<CellBorders> borders;
    // One entry per <border>, with absent sides left at the default, so positions match borderId.
    eachChild(child(styles, "borders"), "border", [&](const pugi::xml_node& node) {
        CellBorders sides;
        sides.left = borderOf(child(node, "left"), theme);
        sides.right = borderOf(child(node, "right"), theme);
        sides.top = borderOf(child(node, "top"), theme);
        sides.bottom = borderOf(child(node, "bottom"), theme);
        borders.push_back(sides);
    });
    return borders;
}

std::string_view fillPatternName(int pattern) {
    // 0, negative and too-large numbers all give "none"; 17 gives "gray125", 19 gives "none".
    return pattern > 0 && pattern < static_cast<int>(fillPatterns.size())
               ? fillPatterns[static_cast<std::size_t>(pattern)]
               : fillPatterns[0];
}

std::string_view borderStyleName(int style) {
    // Same bounds as fillPatternName: 13 gives "slantDashDot", 14 or -1 gives "none".
    return style > 0 && style < static_cast<int>(borderStyles.size())
               ? borderStyles[static_cast<std::size_t>(style)]
               : borderStyles[0];
}

} // namespace rt::automation
