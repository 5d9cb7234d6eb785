/*
 * Works out where a list goes in a template sheet and readies that sheet for it. readTemplateArea
 * asks the spreadsheet for its used range and reads the title row and the rows from firstRow down
 * as answer blocks. templateArea then finds the area's width, the earlier list's last row and the
 * footer's first row from cell texts alone. clearListArea uses that TemplateArea to push the
 * footer down and empty the list's rows through spreadsheet commands.
 */
#include "reports/view/template_area.h"

#include "runtime/automation/cell_address.h"
#include "runtime/core/text.h"

#include <algorithm>

namespace reports {

namespace {

// The most cells the area's rows are read in at once.
constexpr long long readCellsAtMost = 1'000'000;

// Whether row `row` (from 0) holds only blanks in its first `columns` columns; columns past the
// block's width count as blank.
bool blankRow(const rt::automation::AnswerBlock& block, int row, int columns) {
    for (int c = 0; c < columns && c < block.columns; ++c) {
        if (!rt::trim(block.at(row, c)).empty()) {
            return false;
        }
    }
    return true;
}

// Whether column `column` (from 0) holds nothing in the block's first `rows` rows.
bool blankColumn(const rt::automation::AnswerBlock& block, int column, int rows) {
    for (int r = 0; r < rows && r < block.rows; ++r) {
        if (!rt::trim(block.at(r, column)).empty()) {
            return false;
        }
    }
    return true;
}

// A number the spreadsheet answers for `property` (0 for none).
int answeredNumber(vomar::office::MSEXCELCLASS& excel, std::string_view property) {
    return static_cast<int>(rt::valInteger(rt::trim(excel.GETPROPERTY(property).view())));
}

std::string cellName(int row, int column) {
    return rt::automation::columnLetters(column) + std::to_string(row);
}

} // namespace

TemplateArea templateArea(const rt::automation::AnswerBlock& titles,
                          const rt::automation::AnswerBlock& below, int firstRow, int listColumns) {
    TemplateArea area;
    area.columns = listColumns;
    // The area is at least the list's width and reaches the last titled column: with listColumns 4
    // and a title in the sixth cell, it is 6 columns wide.
    for (int c = 0; c < titles.columns; ++c) {
        if (titles.rows > 0 && !rt::trim(titles.at(0, c)).empty()) {
            area.columns = std::max(area.columns, c + 1);
        }
    }
    // The earlier list: its rows down to the first empty one, across the area's columns and
    // every column next to them that holds something in those rows, titled or not (a column
    // past an empty one is a note beside the list, not the list's).
    int rows = 0;
    // Widening the columns can lengthen the rows, since a row blank across 6 columns may hold
    // something in the 7th. Longer rows can in turn reveal more filled columns, so both are
    // recounted until the width stops changing.
    for (int columns = 0; columns != area.columns;) {
        columns = area.columns;
        rows = 0;
        while (rows < below.rows && !blankRow(below, rows, area.columns)) {
            ++rows;
        }
        while (area.columns < below.columns && !blankColumn(below, area.columns, rows)) {
            ++area.columns;
        }
    }
    // With no earlier list, rows is 0 and this is firstRow - 1.
    area.earlierLastRow = firstRow + rows - 1;
    int row = rows;
    // The footer is the first row with anything in the area's columns after the blank rows under
    // the earlier list; it is 0 when the read block holds none.
    while (row < below.rows && blankRow(below, row, area.columns)) {
        ++row;
    }
    area.footerRow = row < below.rows ? firstRow + row : 0;
    return area;
}

TemplateArea readTemplateArea(vomar::office::MSEXCELCLASS& excel, int firstRow, int listColumns) {
    // The used range's last column and last row are its first plus its count, minus one.
    const int usedRight = answeredNumber(excel, "ActiveSheet.UsedRange.Column") +
                          answeredNumber(excel, "ActiveSheet.UsedRange.Columns.Count") - 1;
    int usedBottom = answeredNumber(excel, "ActiveSheet.UsedRange.Row") +
                     answeredNumber(excel, "ActiveSheet.UsedRange.Rows.Count") - 1;
    const rt::automation::AnswerBlock titles =
        excel.READBLOCK(firstRow - 1, 1, firstRow - 1, std::max(1, usedRight));
    const int columns =
        std::max(templateArea(titles, {}, firstRow, listColumns).columns, usedRight);
    // Caps the rows read so the block holds at most readCellsAtMost cells: with 20 columns, at
    // most 50,000 rows.
    usedBottom =
        static_cast<int>(std::min<long long>(usedBottom, firstRow - 1 + readCellsAtMost / columns));
    if (usedBottom < firstRow) {
        return templateArea(titles, {}, firstRow, listColumns);
    }
    return templateArea(titles, excel.READBLOCK(firstRow, 1, usedBottom, columns), firstRow,
                        listColumns);
}

void clearListArea(vomar::office::MSEXCELCLASS& excel, const TemplateArea& area, int firstRow,
                   int rows) {
    using vomar::office::MSEXCELCLASS;
    constexpr int shiftDown = -4121;
    const int lastRow = firstRow + rows - 1;
    // Only a list reaching the footer moves it. Example: the earlier list ends at 10 and the
    // footer starts at 13 (between is 2), and the new list fills rows 5 to 16. The shift is 17 + 2
    // - 13 = 6, so rows 13 to 18 of the area's columns are pushed down. The footer then starts at
    // 19, two rows after the list again, and cells right of the area stay.
    if (area.footerRow != 0 && lastRow >= area.footerRow) {
        const int between = area.footerRow - area.earlierLastRow - 1;
        const int shift = lastRow + 1 + between - area.footerRow;
        excel.SENDCOMMAND(
            MSEXCELCLASS::rangeTarget(cellName(area.footerRow, 1) + ":" +
                                      cellName(area.footerRow + shift - 1, area.columns)) +
            ".Insert(" + std::to_string(shiftDown) + ")");
    }
    // Clears down to the earlier list's last row too, so a shorter list leaves none of the earlier
    // rows; nothing is sent when neither list has rows.
    const int clearedTo = std::max(lastRow, area.earlierLastRow);
    if (clearedTo >= firstRow) {
        excel.SENDCOMMAND(MSEXCELCLASS::rangeTarget(cellName(firstRow, 1) + ":" +
                                                    cellName(clearedTo, area.columns)) +
                          ".ClearContents");
    }
}

} // namespace reports
