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
// the largest size from 10 down to 6 points that fits; where it fits none, the next larger
// paper of its series in landscape (A5, A4, A3; letter, legal, A3), in the largest size that
// fits there. A line that fits
// not even A3 in 6 points stays on it with `fits` false: its rows are then set as a table whose
// cells wrap their text, so that no row is split across the lines of the list.
struct DocumentPage {
    bool landscape = false;
    int fontSize = 10;
    int paperSize = 7; // the word processor's paper number
    bool fits = true;
    std::size_t characters = 0; // the most characters a line of the page holds in that size
};

// `paperSize` the word processor's paper number (A4 for one it does not know), the margins in
// points; a page that is landscape already stays so.
DocumentPage documentPage(std::size_t characters, int paperSize, double leftMargin,
                          double rightMargin, bool landscape);

// The width a line of Courier of `characters` characters takes in `fontSize` points.
double courierWidth(std::size_t characters, int fontSize);

} // namespace reports
