/*
 * Presents a ListState to Qt views as a flat table. setList keeps a copy and tells the attached
 * views either to reset, when the shape differs, or only that every cell's data changed. The
 * column count is the larger of the declared columns (at least one) and the widest row, so a row
 * may carry more cells than there are declared columns. data answers text, alignment and four
 * colour roles from the cell, and an absent cell or unset colour gives an empty QVariant so the
 * view falls back to its palette. headerData answers only horizontal headers, taken from the
 * declared columns.
 */
#include "runtime/qt/list_page_model.h"

#include "runtime/core/text.h"
#include "runtime/qt/qt_color.h"
#include "runtime/qt/qt_text.h"

#include <algorithm>

namespace rt::qt {

using rt::ui::Align;

namespace {

// Decimal columns are drawn right aligned, and Left or any value not listed falls to left
// alignment; every case is vertically centred.
Qt::Alignment qtAlignment(Align align) {
    switch (align) {
    case Align::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case Align::Right:
    case Align::Decimal:
        return Qt::AlignRight | Qt::AlignVCenter;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

// Example: 3 declared columns and rows of 2 and 5 cells give 5; no columns and no rows give 1, so
// a view always has at least one column.
int ListPageModel::columnsOf(const rt::ui::ListState& list) {
    std::size_t columns = std::max<std::size_t>(list.columns.size(), 1);
    for (const auto& row : list.rows) {
        columns = std::max(columns, row.cells.size());
    }
    return static_cast<int>(columns);
}

// The shape is compared against the old list_ before it is replaced, because views cache row and
// column counts; those need a full reset. With the same shape, list_ is replaced first and one
// dataChanged then covers the whole grid. An empty list emits nothing, since index(-1, …) would be
// invalid.
void ListPageModel::setList(const rt::ui::ListState& list) {
    const bool reshaped = list.rows.size() != list_.rows.size() ||
                          columnsOf(list) != columnsOf(list_) || list.columns != list_.columns ||
                          list.groups != list_.groups;
    if (reshaped) {
        beginResetModel();
        list_ = list;
        endResetModel();
        return;
    }
    const bool changed = list.rows != list_.rows;
    list_ = list;
    if (changed && !list_.rows.empty()) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
}

int ListPageModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(list_.rows.size());
}

int ListPageModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columnsOf(list_);
}

// Columns beyond the declared ones, and negative ones, are Left.
Align ListPageModel::alignOf(int column) const {
    return column >= 0 && static_cast<std::size_t>(column) < list_.columns.size()
               ? list_.columns[static_cast<std::size_t>(column)].align
               : Align::Left;
}

// A row or column outside the list, or past the row's own cells, reads as an empty string. Left
// columns go through rt::clip and the others through rt::trim.
std::string ListPageModel::cellText(int row, int column) const {
    if (row < 0 || static_cast<std::size_t>(row) >= list_.rows.size()) {
        return {};
    }
    const auto& cells = list_.rows[static_cast<std::size_t>(row)].cells;
    if (column < 0 || static_cast<std::size_t>(column) >= cells.size()) {
        return {};
    }
    const std::string& text = cells[static_cast<std::size_t>(column)].text;
    return std::string(alignOf(column) == Align::Left ? rt::clip(text) : rt::trim(text));
}

// A column past this row's cells leaves cell null: its text is then empty through cellText, and
// every colour role is empty.
QVariant ListPageModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= list_.rows.size()) {
        return {};
    }
    const auto& cells = list_.rows[static_cast<std::size_t>(index.row())].cells;
    const auto column = static_cast<std::size_t>(index.column());
    const rt::ui::ListCell* cell = column < cells.size() ? &cells[column] : nullptr;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: // what an editable drop-down puts into its text
        return toQt(cellText(index.row(), index.column()));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(qtAlignment(alignOf(index.column())));
    case Qt::ForegroundRole:
        if (cell != nullptr) {
            if (const auto color = toQColor(cell->foreground)) {
                return *color;
            }
        }
        return {};
    case Qt::BackgroundRole:
        if (cell != nullptr) {
            if (const auto color = toQColor(cell->background)) {
                return *color;
            }
        }
        return {};
    // These two roles are read by the list view's delegate only while the cell's row is selected.
    case selectedForegroundRole:
        if (cell != nullptr) {
            if (const auto color = toQColor(cell->selectedForeground)) {
                return *color;
            }
        }
        return {};
    case selectedBackgroundRole:
        if (cell != nullptr) {
            if (const auto color = toQColor(cell->selectedBackground)) {
                return *color;
            }
        }
        return {};
    default:
        return {};
    }
}

// Vertical headers and negative sections are empty; a section past the declared columns has an
// empty title and left alignment.
QVariant ListPageModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0) {
        return {};
    }
    const auto column = static_cast<std::size_t>(section);
    const rt::ui::ListColumn* declared =
        column < list_.columns.size() ? &list_.columns[column] : nullptr;
    switch (role) {
    case Qt::DisplayRole:
        return declared != nullptr ? plainText(declared->header) : QString{};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(
            qtAlignment(declared != nullptr ? declared->headerAlign : Align::Left));
    default:
        return {};
    }
}

} // namespace rt::qt
