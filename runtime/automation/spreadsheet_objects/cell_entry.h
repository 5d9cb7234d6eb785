#pragma once

// A cell's value as programs read and write it: typed entries, values, shown and formula
// texts.

#include "runtime/automation/spreadsheet_model.h"
#include "runtime/automation/value.h"

#include <string>
#include <string_view>

namespace rt::automation::spreadsheet {

// The most cells a range reads or changes at once.
constexpr long long maxCellsAtOnce = 1000000;
// The number format that makes a cell hold text.
constexpr std::string_view textFormat = "@";

// Puts a value into a cell as the spreadsheet takes a typed entry (a number with blanks
// around it is that number); a formula is kept as its text and never evaluated. A text put into a
// cell whose format is text ("@") stays the text exactly as given, even when it reads as a number
// (a telephone number with its "+" or its leading zero, "1e5").
void enterValue(Cell& cell, const Value& value);

// The value of a cell (nullptr: an empty one); a number in a date format reads as a date.
Value cellValue(const Cell* cell);

// The values of the cells of a rectangle, row by row; empty where a cell holds nothing.
Value cellValues(const Worksheet& sheet, const CellRect& rect);

// What the cell shows: numbers in its number format.
std::string cellShownText(const Cell* cell);

// What a formula reads: numbers with up to 15 significant digits.
std::string cellFormulaText(const Cell* cell);

} // namespace rt::automation::spreadsheet
