#pragma once

// Where a list goes into the sheet of a template: the list's area is its rows from the first
// list row down, across the template's columns (those its row of column titles names, at
// least the list's own, and every column next to them that the earlier list fills, titled or
// not). Under the title row a template holds the rows of an earlier list (down to the first row
// with nothing in those columns) and may hold a footer of its own under them
// (a signature, a note): the footer stays, moved down only where the list needs its rows, and
// whatever the template holds outside the area stays where it is.

#include "runtime/automation/ole_container.h"
#include "services/office/msexcel_class.h"

namespace reports {

struct TemplateArea {
    int columns = 0;        // the area spans columns 1 to `columns`
    int earlierLastRow = 0; // the earlier list's last row (the row above the first when none)
    int footerRow = 0;      // the footer's first row, 0 when the template has none
};

// The area of a template's sheet from its title row (`titles`, row firstRow - 1 from column
// 1) and the rows from `firstRow` down (`below`, from column 1, as wide as the sheet's used
// part);
// the list's own columns are `listColumns`.
TemplateArea templateArea(const rt::automation::AnswerBlock& titles,
                          const rt::automation::AnswerBlock& below, int firstRow, int listColumns);

// The same, read from the active sheet.
TemplateArea readTemplateArea(vomar::office::MSEXCELCLASS& excel, int firstRow, int listColumns);

// Readies the area for a list of `rows` rows from `firstRow`: the footer moved down where the
// list would reach it (keeping the rows that stood between it and the earlier list), then
// every cell of the area's rows, the earlier list's included, emptied (their formats, fills and
// borders kept).
void clearListArea(vomar::office::MSEXCELCLASS& excel, const TemplateArea& area, int firstRow,
                   int rows);

} // namespace reports
