#pragma once

// How a cell of the data view's list goes into a spreadsheet: a date column's day numbers as
// dates (the layout's picture says which columns hold dates), plain numbers as numbers, every
// other value as text.

#include <string>
#include <string_view>

namespace reports {

struct SpreadsheetCell {
    enum class Kind { none, date, number, text };
    Kind kind = Kind::none;
    std::string value;        // what is written into the cell
    std::string numberFormat; // a date's number format; "@" for a text
};

// The cell of the list `cell` in a column whose picture is `picture`. Nothing for an empty
// cell or a date column's 0 (no date); a date the spreadsheet's calendar cannot hold (before
// March 1900) is written as the text the picture shows.
SpreadsheetCell spreadsheetCell(std::string_view cell, std::string_view picture);

// Whether a picture shows dates ("@d6", "@D06.b").
bool isDatePicture(std::string_view picture);

// The number format that shows a date in the order and with the separators of `picture`:
// "@d06." gives "dd.mm.yyyy", "@d5." gives "d.mm.yy"; a picture with month names or no date
// picture gives "dd.mm.yyyy".
std::string dateNumberFormat(std::string_view picture);

} // namespace reports
