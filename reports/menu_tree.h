#pragma once

// The tree of the report menu, read from the menu file meni.inc (in the current folder, "|"
// between five fields: text, report code, level, criteria tab, note; cp1250). Lines whose
// text is empty or begins with a blank or ";" are passed over. With a section name only the
// level-1 row of that text and the rows after it up to the next level-1 row are kept, shown
// expanded; without one every row is kept and the levels are negated, so the tree starts
// collapsed. Choosing a row only selects it; a node folds and unfolds by the keys, the
// double click and the expander of the menu's tree list.

#include "runtime/core/fixed_text.h"
#include "runtime/ui/list_model.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reports {

// One row of TREE1.
struct TreeRow {
    rt::String<125> OPIS;
    std::int32_t ICONFIELD = 1;
    std::int32_t TRIGELEVEL = 0; // negative: the node shows collapsed
    rt::String<40> LNAME;        // the report code
    rt::String<4> INIT;
    rt::String<20> TAB;
    rt::String<255> NAPOMENA;
};

// The rows of the menu file for `section` (blank: all); no value, with the runtime's error
// left for the thread, when the file cannot be opened.
std::optional<std::vector<TreeRow>> readMenuTree(std::string_view section);

// The rows the tree shows (indices into `rows`): a row below a collapsed node is hidden.
std::vector<std::size_t> visibleTreeRows(const std::vector<TreeRow>& rows);

// Whether the row has rows below it.
bool hasChildren(const std::vector<TreeRow>& rows, std::size_t row);

// Whether the row is a node shown unfolded (its rows below it visible).
bool isUnfolded(const std::vector<TreeRow>& rows, std::size_t row);

// Unfolds (`open`) or folds a node; false when the row is no node or already so.
bool foldNode(std::vector<TreeRow>& rows, std::size_t row, bool open);

// The node the row lies under; no value for a row of the top level.
std::optional<std::size_t> parentRow(const std::vector<TreeRow>& rows, std::size_t row);

// The row of the tree list that a tree row shows: its text at its level, a collapsed node,
// an unfolded one or a leaf (the list draws the indentation and the expander).
rt::ui::ListRow treeRow(const std::vector<TreeRow>& rows, std::size_t row);

// The number of the criteria tab that a tab name shows (1 to 15; any other name shows 1).
int tabNumber(std::string_view tab);

} // namespace reports
