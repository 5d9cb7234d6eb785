#pragma once

// The format of the data view's list as a layout stores it (QXSTRING): one entry per column,
// "|" between them, each "<width><alignment>~<picture>~<header>" with the alignment L, R or
// C ("22L~@s111~A1|40R~@n6~Broj"). A "|" in a header is stored as "/".

#include "runtime/ui/list_model.h"

#include <string>
#include <string_view>
#include <vector>

namespace reports {

std::string formatText(const std::vector<rt::ui::ListColumn>& columns);
std::vector<rt::ui::ListColumn> parseFormat(std::string_view text);

// A cell of a list as the data view shows it, its print prints it and its document holds it:
// through the column's picture (none, or a text picture: as it stands). A date shows its day
// with two digits ("02.07.1990") and nothing where there is no date, whatever the picture
// says of those two.
std::string shownCell(std::string_view cell, std::string_view picture);

// The list as designed: twenty columns 22 wide, left-aligned, resizable, headed "A1" to
// "A20", each with the text picture of its field's width.
std::vector<rt::ui::ListColumn> designedFormat();

} // namespace reports
