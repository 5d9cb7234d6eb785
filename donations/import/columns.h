#pragma once

// How the columns of an imported donation list become the fields of a staging row: the
// dates, the "surname, first name" column, the blood group and the OIB. The same rules serve
// the comma-separated lists and the spreadsheets.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace donations {

// A date column as read: the day number (0 for an empty text), or `wrong` when the text is no
// date that exists.
struct ReadDate {
    std::int32_t day = 0;
    bool wrong = false;
};

// A date written as day, month and year separated by "/" (when the text holds one) or by
// ".": "05.03.2024" and "5/3/2024" are 5 March 2024, a two-digit year lies between 80 years
// back and 19 ahead. Nothing carries over: a day that its month does not have (31.04.1980), a
// month above 12 or a text that does not hold three numbers is wrong.
ReadDate listDate(std::string_view text);

// The same with "." as the only separator (the date cells of a spreadsheet).
ReadDate sheetDate(std::string_view text);

// A staged date that could not be read is staged as `unreadDate`, which no date is.
inline constexpr std::int32_t unreadDate = -1;

// Whether the staged dates of a row may be posted: both read, the birth date not after today.
bool stagedDatesValid(std::int32_t donationDate, std::int32_t birthDate);

// "Horvat, Ana" -> surname "Horvat", first name "Ana": the parts before and after the first
// comma, without leading blanks (a part after a second comma is dropped). A text without a
// comma is the surname alone.
struct PersonName {
    std::string surname;
    std::string firstName;
};
PersonName listName(std::string_view text);

// The blood group of a list's column: "O+" and "0+" give "0+"; any other text its first three
// characters as they stand.
std::string listBloodGroup(std::string_view text);

// The blood group of a spreadsheet's two cells, the group and the Rh sign: "O" or "0" with
// "-" gives "0-", "AB" with "+" gives "AB+".
std::string sheetBloodGroup(std::string_view group, std::string_view rh);

// The total number of donations of a list's column or cell, this donation included: a whole
// number from 0 to the highest count a donation record holds; an empty text is 0 (the list
// states no total). A cell may write a whole number with a fraction of zeros ("30.0"). No
// value for anything else: "2x5", "-1", "2.5", a number too large.
inline constexpr std::int32_t highestListTotal = 65'535;
std::optional<std::int32_t> listTotal(std::string_view text);

// A staged total that may be posted (from 0 to highestListTotal). A list's total that could
// not be read is staged as `unreadTotal`, which never is.
inline constexpr std::int32_t unreadTotal = -1;
constexpr bool totalInRange(std::int32_t total) {
    return total >= 0 && total <= highestListTotal;
}

// The answer of a "Dao krv" cell or field, read without the blanks around it and without
// regard to case: "DA" (the donor gave blood) or "NE" (refused); no value for anything else,
// an empty cell included.
std::optional<std::string> gaveBloodAnswer(std::string_view text);

// The OIB of a column when it passes the check (without blanks around it); empty otherwise.
std::string validOib(std::string_view text);

} // namespace donations
