#pragma once

// The fills and borders of an .xlsx file's styles (xl/styles.xml), with their colours: given
// as RGB, as an index of the standard palette, or as a colour of the workbook's theme
// (xl/theme/theme1.xml) lightened or darkened by a tint.

#include "runtime/automation/spreadsheet_model.h"

#include <pugixml.hpp>
#include <string_view>
#include <vector>

namespace rt::automation {

// The colours of a workbook's theme in the order the styles number them (light 1, dark 1,
// light 2, dark 2, accent 1 to 6, hyperlink, followed hyperlink), as Windows colour values;
// empty when the workbook has no theme.
std::vector<std::uint32_t> themeColours(std::string_view themeXml);

// A colour element (<fgColor rgb="FFC6EFCE"/>, <color indexed="10"/>, <color theme="4"
// tint="0.4"/>); none for an automatic colour or one that cannot be read.
CellColour colourOf(const pugi::xml_node& colour, const std::vector<std::uint32_t>& theme);

// The <fill> and <border> lists of the styles' root, in their order.
std::vector<CellFill> readFills(const pugi::xml_node& styles,
                                const std::vector<std::uint32_t>& theme);
std::vector<CellBorders> readBorders(const pugi::xml_node& styles,
                                     const std::vector<std::uint32_t>& theme);

// The file format's names of fill patterns and border styles, numbered as CellFill and
// CellBorder number them; "none" for 0 and for a number without a name.
std::string_view fillPatternName(int pattern);
std::string_view borderStyleName(int style);

} // namespace rt::automation
