#pragma once

// What a list (and a drop list or combo) shows: columns with header texts and pictures,
// grouped headers, frozen and zero-width columns, rows of formatted cells with colours of
// their own, the selected row and the rows visible at once. A list whose column is a tree
// column is a tree: each row is a node at a level, collapsed, unfolded or a leaf, and that
// column draws the indentation and an expander before the row's text.

#include "runtime/ui/geometry.h"

#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt::ui {

enum class Align : std::uint8_t { Left, Center, Right, Decimal };

struct ListCell {
    std::string text; // as shown (formatted through the column's picture)
    Color foreground;
    Color background;
    Color selectedForeground;
    Color selectedBackground;
    std::string icon;
    friend bool operator==(const ListCell&, const ListCell&) = default;
};

// What a row of a tree list is: a leaf, or a node whose rows below it are hidden (collapsed)
// or shown (unfolded).
enum class TreeNode : std::uint8_t { Leaf, Collapsed, Unfolded };

struct ListRow {
    std::vector<ListCell> cells;
    int level = 1; // in a tree list: 1 for the top level
    TreeNode node = TreeNode::Leaf;

    // The row's place in a tree list.
    ListRow& tree(int rowLevel, TreeNode rowNode) {
        level = rowLevel;
        node = rowNode;
        return *this;
    }

    ListRow& cell(std::string text) {
        cells.push_back(ListCell{std::move(text), {}, {}, {}, {}, {}});
        return *this;
    }
    ListRow& cell(std::string text, Color foreground, Color background = {}) {
        cells.push_back(ListCell{std::move(text), foreground, background, {}, {}, {}});
        return *this;
    }
    friend bool operator==(const ListRow&, const ListRow&) = default;
};

struct ListColumn {
    std::string header;
    int width = -1; // units; -1 as wide as needed, 0 the column is there but not shown
    std::string picture;
    Align align = Align::Left;
    Align headerAlign = Align::Left;
    bool frozen = false; // stays in place while the list scrolls sideways
    bool resizable = true;
    bool colored = false; // its cells carry colours of their own
    bool tree = false;    // draws each row's indentation and expander before its text
    friend bool operator==(const ListColumn&, const ListColumn&) = default;
};

// A header over several neighbouring columns.
struct ListGroup {
    std::string header;
    int firstColumn = 1; // 1-based
    int columnCount = 1;
    friend bool operator==(const ListGroup&, const ListGroup&) = default;
};

struct ListState {
    std::vector<ListColumn> columns;
    std::vector<ListGroup> groups;
    std::vector<ListRow> rows;
    int selected = 0;         // 1-based; 0 none
    int items = 0;            // rows visible at once (from the list's height)
    bool header = true;       // column headers shown
    bool vscroll = false;     // has a vertical scroll bar
    bool vscrollShown = true; // the program may hide the scroll bar while all rows fit
    int thumb = 0;            // scroll-bar thumb, 0 to 100
    int valueColumn = 1;      // drop list and combo: the column whose text is the value
    int mouseDownRow = 0;     // row of the last mouse press (0: the header)
    int mouseDownColumn = 0;
    int mouseUpRow = 0;
    int mouseUpColumn = 0;
    friend bool operator==(const ListState&, const ListState&) = default;
};

// Where a list takes its rows from when it is displayed.
struct ListSource {
    std::function<std::size_t()> count;
    std::function<ListRow(std::size_t)> row; // 1-based

    explicit operator bool() const noexcept { return count && row; }
};

// A tree list's row as a tree column's cell reads in a text: indented by three blanks a
// level below the first, then "+ " before a collapsed node, "- " before an unfolded one and
// two blanks before a leaf, then the cell's text. It is how a tree row reads wherever a
// list's rows are read as texts (a person sees the same on the screen as an expander).
std::string treeReading(const ListRow& row, std::string_view text);

// The text of a list's cell as read: the tree reading in a tree column, else the cell's text.
std::string cellReading(const ListState& list, const ListRow& row, std::size_t column); // 0-based

// The first tree column (0-based); no value when the list is no tree.
std::optional<std::size_t> treeColumn(const ListState& list);

// A source of fixed items written as one text, "|" between them ("A+|B+|AB+").
ListSource itemsSource(std::string_view items);

// A source over any container of records with a function that turns one into a row.
template <class Records, class RowOf>
ListSource recordsSource(const Records& records, RowOf rowOf) {
    return ListSource{[&records] { return static_cast<std::size_t>(std::size(records)); },
                      [&records, rowOf](std::size_t position) {
                          auto it = std::begin(records);
                          std::advance(it, static_cast<std::ptrdiff_t>(position - 1));
                          return rowOf(*it);
                      }};
}

// Rows visible in a list of `height` units, with or without its header.
int visibleItems(int height, bool header) noexcept;

// Units of one list row and of the header line.
inline constexpr int listRowHeight = 10;
inline constexpr int listHeaderHeight = 10;

} // namespace rt::ui
