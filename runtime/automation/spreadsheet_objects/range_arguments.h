#pragma once

// The cells, ranges and whole rows or columns that the arguments of a name point to.

#include "runtime/automation/cell_address.h"
#include "runtime/automation/value.h"

#include <string_view>

namespace rt::automation::spreadsheet {

// Range("B2") or Range("B2:C5") or Range("B2", "C5").
CellRect rectFromArgs(const Args& args, std::string_view name);

// Cells(row, column), the column by its number or its letters.
CellRect cellFromArgs(const Args& args, std::string_view name);

enum class Lines { columns, rows };

// Whole columns or rows: one by its number, or one or more by their text ("C", "C:E", "3",
// "3:5").
CellRect wholeLinesFromArg(const Value& arg, Lines lines);

CellRect wholeSheet();

} // namespace rt::automation::spreadsheet
