#pragma once

// Text functions over Windows-1250 text. Positions are 1-based, as the system counts them;
// functions that return a std::string_view return a view into their argument.

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// Without trailing blanks.
std::string_view clip(std::string_view text) noexcept;
// True when the text holds nothing but blanks (or nothing).
bool isBlank(std::string_view text) noexcept;

// Without leading blanks.
std::string_view left(std::string_view text) noexcept;

// Without leading and trailing blanks.
std::string_view trim(std::string_view text) noexcept;

// The characters from position `start` (1-based) on, at most `length` of them. Only the
// positions that lie within the text count: sub("abc", 0, 2) is "a", sub("abc", 3, 9) is
// "c", a start beyond the end or a length below 1 gives "".
std::string_view sub(std::string_view text, long long start, long long length) noexcept;

// The position (1-based) at which `needle` first occurs in `haystack`, trying the positions
// start, start + step, start + 2 * step, ...; 0 when it does not occur or is empty. A start
// below 1 counts as 1, a step below 1 as 1.
std::size_t instring(std::string_view needle, std::string_view haystack, long long step = 1,
                     long long start = 1) noexcept;

// The length without trailing blanks.
std::size_t len(std::string_view text) noexcept;

// The whole number at the start of a text, after optional blanks and a sign: " -12x" is
// -12, "7.9" is 7, a text without digits there is 0. Values beyond the range of long long
// are held at its limits.
long long valInteger(std::string_view text) noexcept;

// True when the text is a number: optional blanks, an optional sign, digits with at most
// one decimal point (at least one digit), optional blanks.
bool isNumeric(std::string_view text) noexcept;

// The decimal digits of a number, without leading zeros, with "-" when it is negative.
std::string numberText(long long value);

// `count` times the character `c`.
std::string all(char c, std::size_t count);

// Equality and byte order of two texts with trailing blanks ignored.
bool equalsClipped(std::string_view a, std::string_view b) noexcept;
std::strong_ordering compareClipped(std::string_view a, std::string_view b) noexcept;

// Equality without regard to case (Croatian letters included) and to trailing blanks.
// Marks still count: "E" and "É" differ.
bool equalsNoCase(std::string_view a, std::string_view b) noexcept;

} // namespace rt
