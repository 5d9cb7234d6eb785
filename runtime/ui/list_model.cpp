/*
 * Builds row sources for lists, and reads cells the way a tree list shows them.
 */
#include "runtime/ui/list_model.h"

#include <algorithm>
#include <memory>

namespace rt::ui {

ListSource itemsSource(std::string_view items) {
    auto rows = std::make_shared<std::vector<ListRow>>();
    // Empty text gives no rows, but empty pieces between bars still count: "A||B" gives three
    // rows, the middle one empty.
    if (!items.empty()) {
        std::size_t start = 0;
        while (true) {
            const auto bar = items.find('|', start);
            const auto item = items.substr(
                start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
            rows->push_back(ListRow{}.cell(std::string(item)));
            if (bar == std::string_view::npos) {
                break;
            }
            start = bar + 1;
        }
    }
    // Both lambdas share the row vector, so the source keeps it alive after this function returns.
    // position is 1-based; position 0 wraps to the largest size_t and at() throws
    // std::out_of_range.
    return ListSource{[rows] { return rows->size(); },
                      [rows](std::size_t position) { return rows->at(position - 1); }};
}

std::string treeReading(const ListRow& row, std::string_view text) {
    // Level 3 gives six blanks; level 1 or below gives none.
    std::string reading(static_cast<std::size_t>(std::max(row.level - 1, 0) * 3), ' ');
    switch (row.node) {
    case TreeNode::Collapsed:
        reading += "+ ";
        break;
    case TreeNode::Unfolded:
        reading += "- ";
        break;
    case TreeNode::Leaf:
        reading += "  ";
        break;
    }
    return reading.append(text);
}

std::string cellReading(const ListState& list, const ListRow& row, std::size_t column) {
    // A row without that cell reads as empty text, which still gets the tree marks in a tree
    // column.
    const std::string& text = column < row.cells.size() ? row.cells[column].text : std::string{};
    if (column < list.columns.size() && list.columns[column].tree) {
        return treeReading(row, text);
    }
    return text;
}

std::optional<std::size_t> treeColumn(const ListState& list) {
    for (std::size_t column = 0; column < list.columns.size(); ++column) {
        if (list.columns[column].tree) {
            return column;
        }
    }
    return std::nullopt;
}

int visibleItems(int height, bool header) noexcept {
    const int usable = height - (header ? listHeaderHeight : 0);
    // Example: height 45 with a header leaves 35 units, which is 3 rows. A height too small for
    // one row still counts as one.
    return std::max(1, usable / listRowHeight);
}

} // namespace rt::ui
