#pragma once

// Fitting an export to how an office program shows it: the columns of a workbook wide enough
// for what they hold (no date shown as "###", no OIB cut), and the lines of a document within
// the width of its page (a wide list on a landscape page or in a smaller type).

#include "reports/view/spreadsheet_cells.h"

#include <cstddef>

namespace reports {

// The widest a column is made, in widths of a digit.
inline constexpr int widestColumn = 60;

// The width of a column whose longest shown text has `characters` characters: room for it
// (letters are wider than digits, titles are bold), within widestColumn.
int columnWidthFor(std::size_t characters);

// How many characters a cell shows: a date as its number format writes it, anything else as
// it is written.
std::size_t shownLength(const SpreadsheetCell& cell);

// The page of a document whose lines are typed in Courier (a character 0.6 of the type's size
// wide): portrait in 10 points where the line fits, else in 9 or 8 points, else landscape in
// the largest size from 10 down to 6 points that fits (6 points for a line that fits none).
struct DocumentPage {
    bool landscape = false;
    int fontSize = 10;
};

// `paperSize` the word processor's paper number (A4 for one it does not know), the margins in
// points; a page that is landscape already stays so.
DocumentPage documentPage(std::size_t characters, int paperSize, double leftMargin,
                          double rightMargin, bool landscape);

// The width a line of Courier of `characters` characters takes in `fontSize` points.
double courierWidth(std::size_t characters, int fontSize);

} // namespace reports
