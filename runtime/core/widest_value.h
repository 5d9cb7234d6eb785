#pragma once

// The widest value that a picture typically shows: what a column or a field showing values
// through the picture must have room for. Numbers at their full width (a minus where the
// picture signs them), a date or time with two-digit numbers and its longest month name, a
// pattern with every place filled, and a short text (a code, a mark, a number kept as text)
// with every character a digit. None for a long text (a name or a note, shown as far as its
// column reaches), or no picture.

#include <optional>
#include <string>
#include <string_view>

namespace rt {

// The longest text picture whose values count as codes: an OIB of eleven digits, a postcode,
// a blood group, a "DA"/"NE" mark.
inline constexpr int longestCodePicture = 13;

std::optional<std::string> widestValue(std::string_view picture);

} // namespace rt
