#pragma once

// Attribute descriptors of the postcard coordinate sets: short texts of items written as a key
// in capitals, "[", the value and "]" ("AT[10,20,100,8] TYPEFACE[Arial] FONTSIZE[10]"), in any
// order. The print reads each field's place, justification and font from them.

#include "runtime/core/decimal.h"

#include <string>
#include <string_view>

// OPISZAHTJEVA: the value of the item `key` (trailing blanks ignored) in `descriptor`. The
// first "KEY[" found by a plain, case-sensitive search wins; the value ends at the first "]"
// after it, or with the rest of the 400 characters from the key on. Defaults: TYPEFACE
// "Arial CE", FONTSIZE "9", FONTCOLOR "Color:Black"; PX1, PY1, PX2, PY2 and DEBLJINA give
// their millimetres times 39.37 as a decimal text. At most 1024 characters.
std::string OPISZAHTJEVA(std::string_view key, std::string_view descriptor);

// QXEXPLODE: all 22 elements of GLO_EXPLODE emptied, then the parts of `text` between the
// one-character delimiter (trailing blanks ignored) into elements 1, 2, 3... (GLO_EXPLODE[0],
// [1], [2]...), each cut to 222 characters. A text without the delimiter goes whole into
// element 1; an empty text leaves all elements empty; parts beyond 22 are dropped.
void QXEXPLODE(std::string_view text, std::string_view delimiter);

namespace correspondence {

// Millimetres in the report engine's thousandths of an inch (times 39.37), rounded to the
// nearest whole thousandth.
int thousandthsOf(const rt::Decimal& millimetres);

// A descriptor's number (an "AT" element, a font size): the decimal it reads as (two places
// kept), 0 for an empty or unreadable text.
rt::Decimal descriptorNumber(std::string_view text);

} // namespace correspondence
