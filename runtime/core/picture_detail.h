#pragma once

// Pieces shared by the picture functions of picture*.cpp; not for use elsewhere.

#include "runtime/core/picture.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt::picture_detail {

template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

bool isDigit(char c);
char lowerAscii(char c);
// ASCII letters and every byte above 0x7F (the letters of Windows-1250 among them).
bool isLetterByte(char c);
bool isDigitPlace(char c); // "#" or "<" of a pattern
std::string_view trimBlanks(std::string_view text);
std::string blanks(int count);
std::string overflow(int width); // width times "#"
std::string zeroPadded(int value, int places);
std::string blankPadded(int value, int places);

// A value as its sign and the decimal digits of its magnitude at `scale` places.
struct Magnitude {
    bool negative = false;
    std::string digits;
    int scale = 0;

    bool isZero() const;
};

Magnitude magnitudeOf(long long value);
Magnitude magnitudeOf(const Decimal& value);

struct Rounded {
    std::string whole;    // no leading zeros, "0" for none
    std::string fraction; // exactly `places` digits
};

// The magnitude at `places` places, halves rounded away from zero.
Rounded roundTo(const Magnitude& value, int places);

struct Token {
    std::string text;
    bool digits = false;
};

// Runs of digits and runs of letters; everything else separates them.
std::vector<Token> tokensOf(std::string_view text);

// The value of a token of at most `maxDigits` digits.
std::optional<int> numberOf(const Token& token, std::size_t maxDigits);

std::string formatNumber(const Magnitude& value, const NumberPicture& picture);
std::optional<Decimal> readNumber(std::string_view shown, const NumberPicture& picture);
NumberFaultOf numberFault(std::string_view typed, const NumberPicture& picture);

int dateStyleWidth(int style);
std::string formatDate(long long value, const DatePicture& picture);
std::optional<DayNumber> readDate(std::string_view shown, const DatePicture& picture);
// The same with what was read of it and, when it is no date, why.
struct DateRead {
    std::optional<DayNumber> value;
    DateFault fault = DateFault::None;
    int year = 0;
    int month = 0;
    int day = 0;
};
DateRead readDateParts(std::string_view shown, const DatePicture& picture);

int timeStyleWidth(int style);
std::string formatTime(long long value, const TimePicture& picture);
std::optional<TimeOfDay> readTime(std::string_view shown);

// The text cut or padded with blanks to `width`.
std::string fitted(std::string_view text, int width);
std::string formatPattern(const Magnitude& value, const PatternPicture& picture);
std::optional<Decimal> readPattern(std::string_view shown, const PatternPicture& picture);

} // namespace rt::picture_detail
