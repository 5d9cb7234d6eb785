#pragma once

// How a cell of the data view's list goes into a spreadsheet: every cell of a column has the
// column's type, which the layout gives: a date column's day numbers are dates, a number
// column's numbers are numbers, everything else is text. No cell keeps the blanks that pad it
// in the list.

#include "services/datamodel/datamodel_files.h"

#include <string>
#include <string_view>

namespace reports {

// The type of a list column's cells in a spreadsheet, from the layout: a date picture makes
// dates; a number picture ("@n", "@e"), right alignment or a total makes numbers (counts and
// amounts); any other column holds texts (names, addresses, an OIB, a telephone, a postal
// code, a code that names a row).
enum class ColumnType { text, number, date };
ColumnType columnType(const QxispisRecord& layout, int column);

struct SpreadsheetCell {
    enum class Kind { none, date, number, text };
    Kind kind = Kind::none;
    std::string value;        // what is written into the cell
    std::string numberFormat; // a date's number format; "@" for a text
};

// The cell of the list `cell`, without its padding, in a column of type `type` whose picture
// is `picture`. Nothing for an empty cell or a date column's 0 (no date). A value that is not
// of the column's type stays text: a date the spreadsheet's calendar cannot hold (before March
// 1900) as the text the picture shows, anything else as it stands.
SpreadsheetCell spreadsheetCell(std::string_view cell, ColumnType type, std::string_view picture);

// Whether a picture shows dates ("@d6", "@D06.b").
bool isDatePicture(std::string_view picture);

// The number format that shows a date in the order and with the separators of `picture`:
// "@d06." gives "dd.mm.yyyy", "@d5." gives "d.mm.yy"; a picture with month names or no date
// picture gives "dd.mm.yyyy".
std::string dateNumberFormat(std::string_view picture);

} // namespace reports
