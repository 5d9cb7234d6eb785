/*
 * Keeps a sheet's cells in a map by (row, column), with sizes and styles per row and per column in
 * side maps that stand in for cells not yet made. at() makes a cell on demand from styleAt(),
 * which takes the cell's own style first, then its row's, then its column's. insertRows and
 * insertColumns rebuild these maps with shifted keys and move the merged areas and the filter
 * range. A workbook names each new sheet with the lowest free number.
 */
#include "runtime/automation/spreadsheet_model.h"

#include "runtime/core/text.h"

#include <algorithm>

namespace rt::automation {

const Cell* Worksheet::find(int row, int column) const {
    const auto found = cells.find({row, column});
    return found == cells.end() ? nullptr : &found->second;
}

Cell& Worksheet::at(int row, int column) {
    auto found = cells.find({row, column});
    if (found != cells.end()) {
        return found->second;
    }
    Cell cell;
    // A new cell starts with the style it would show anyway, so making it to set a value keeps its
    // row or column formatting.
    cell.style = styleAt(row, column);
    return cells.emplace(std::pair{row, column}, std::move(cell)).first->second;
}

CellStyle Worksheet::styleAt(int row, int column) const {
    if (const Cell* cell = find(row, column)) {
        return cell->style;
    }
    // A row style wins over a column style where both are set.
    if (const auto found = rowStyles.find(row); found != rowStyles.end()) {
        return found->second;
    }
    if (const auto found = columnStyles.find(column); found != columnStyles.end()) {
        return found->second;
    }
    return {};
}

double Worksheet::columnWidth(int column) const {
    const auto found = columnWidths.find(column);
    return found == columnWidths.end() ? standardColumnWidth : found->second;
}

double Worksheet::rowHeight(int row) const {
    const auto found = rowHeights.find(row);
    return found == rowHeights.end() ? standardRowHeight : found->second;
}

namespace {

template <typename Map>
Map shifted(const Map& map, int from, int count) {
    // A new map is built rather than edited in place, since shifted keys could land on keys not
    // yet visited; with from 3 and count 2, key 2 stays 2, 3 becomes 5 and 7 becomes 9.
    Map result;
    for (const auto& [key, value] : map) {
        result.emplace(key >= from ? key + count : key, value);
    }
    return result;
}

// Moves a rectangle that starts at or after from, clamping both edges to the sheet's size; one
// that starts before from keeps its place, and one for which wholeColumns() (rows) or wholeRows()
// (columns) holds is left as is.
void shiftRect(CellRect& rect, bool rows, int from, int count) {
    if (rows) {
        if (!rect.wholeColumns() && rect.top >= from) {
            rect.top = std::min(rect.top + count, maxSheetRows);
            rect.bottom = std::min(rect.bottom + count, maxSheetRows);
        }
    } else if (!rect.wholeRows() && rect.left >= from) {
        rect.left = std::min(rect.left + count, maxSheetColumns);
        rect.right = std::min(rect.right + count, maxSheetColumns);
    }
}

} // namespace

void Worksheet::insertRows(int row, int count) {
    std::map<std::pair<int, int>, Cell> moved;
    for (auto& [key, cell] : cells) {
        const int newRow = key.first >= row ? key.first + count : key.first;
        // A cell pushed past the last row is dropped; the others keep their column.
        if (newRow <= maxSheetRows) {
            moved.emplace(std::pair{newRow, key.second}, std::move(cell));
        }
    }
    cells = std::move(moved);
    rowHeights = shifted(rowHeights, row, count);
    rowStyles = shifted(rowStyles, row, count);
    for (CellRect& rect : merged) {
        shiftRect(rect, true, row, count);
    }
    if (autoFilter) {
        shiftRect(*autoFilter, true, row, count);
    }
}

void Worksheet::insertColumns(int column, int count) {
    std::map<std::pair<int, int>, Cell> moved;
    for (auto& [key, cell] : cells) {
        const int newColumn = key.second >= column ? key.second + count : key.second;
        // A cell pushed past the last column is dropped; the others keep their row.
        if (newColumn <= maxSheetColumns) {
            moved.emplace(std::pair{key.first, newColumn}, std::move(cell));
        }
    }
    cells = std::move(moved);
    columnWidths = shifted(columnWidths, column, count);
    columnStyles = shifted(columnStyles, column, count);
    for (CellRect& rect : merged) {
        shiftRect(rect, false, column, count);
    }
    if (autoFilter) {
        shiftRect(*autoFilter, false, column, count);
    }
}

CellRect Worksheet::usedRange() const {
    bool any = false;
    CellRect used;
    for (const auto& [key, cell] : cells) {
        // Cells that exist only for their style, as at() makes them, do not widen the range.
        if (cell.kind == CellKind::empty) {
            continue;
        }
        if (!any) {
            // The first non-empty cell seeds the rectangle, and each later one widens it.
            used = {key.first, key.second, key.first, key.second};
            any = true;
            continue;
        }
        used.top = std::min(used.top, key.first);
        used.bottom = std::max(used.bottom, key.first);
        used.left = std::min(used.left, key.second);
        used.right = std::max(used.right, key.second);
    }
    return used;
}

std::string Workbook::freeSheetName() const {
    for (int number = 1;; ++number) {
        const std::string candidate = "List" + std::to_string(number);
        // Names are compared ignoring case: with "List1" and "list2" present, the answer is
        // "List3".
        const bool taken = std::any_of(sheets.begin(), sheets.end(), [&](const auto& sheet) {
            return rt::equalsNoCase(sheet->name, candidate);
        });
        if (!taken) {
            return candidate;
        }
    }
}

std::shared_ptr<Worksheet> Workbook::addSheet(std::size_t position) {
    auto sheet = std::make_shared<Worksheet>(freeSheetName());
    // A position past the end appends the sheet.
    position = std::min(position, sheets.size());
    sheets.insert(sheets.begin() + static_cast<std::ptrdiff_t>(position), sheet);
    return sheet;
}

} // namespace rt::automation
