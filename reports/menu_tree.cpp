/*
 * Reads the menu file into TreeRow values and answers the tree's fold questions over them. The
 * sign of TRIGELEVEL is the only fold state: its absolute value is the depth, and a negative value
 * marks a collapsed node. readMenuTree sets the starting signs, and foldNode flips the sign of one
 * row. hasChildren, parentRow, visibleTreeRows and treeRow read depths by absolute value, so after
 * a fold the visible rows must be computed again. Nodes are not linked; a row's children are
 * simply the following rows that are deeper.
 */
#include "reports/menu_tree.h"

#include "runtime/core/text.h"
#include "services/datamodel/datamodel_files.h"

#include <cstdlib>

namespace reports {

namespace {

// After trimming, a level text that is not numeric counts as 0.
int levelOf(std::string_view text) {
    const std::string_view t = rt::trim(text);
    return rt::isNumeric(t) ? static_cast<int>(rt::valInteger(t)) : 0;
}

} // namespace

std::optional<std::vector<TreeRow>> readMenuTree(std::string_view section) {
    const std::string wanted(rt::clip(section));
    // When a section is wanted, skipping starts on, so rows before that section's level-1 row are
    // dropped; with no section nothing is ever skipped.
    bool skip = !wanted.empty();
    if (!MENI.open()) {
        return std::nullopt;
    }
    std::vector<TreeRow> rows;
    MENI.set();
    while (MENI.next()) {
        const std::string_view text = MENI->A1.view();
        // front() is reached only after the clipped text is non-empty, so the text has a first
        // character.
        if (rt::clip(text).empty() || text.front() == ' ' || text.front() == ';') {
            continue;
        }
        TreeRow row;
        row.OPIS = text;
        row.LNAME = MENI->A2.view();
        row.TRIGELEVEL = levelOf(MENI->A3.view());
        row.TAB = MENI->A4.view();
        row.NAPOMENA = MENI->A5.view();
        row.INIT = "1";
        const std::string own = row.OPIS.clipped();
        // Each level-1 row opens or closes the kept range. With section "B" and level-1 rows A, B,
        // C, only B and its rows up to C are kept.
        if (row.TRIGELEVEL == 1 && own == wanted) {
            skip = false;
        } else if (row.TRIGELEVEL == 1 && !wanted.empty()) {
            skip = true;
        }
        if (!skip) {
            rows.push_back(row);
        }
    }
    MENI.close();
    // Only the whole menu starts collapsed; a single section keeps positive levels and shows
    // unfolded.
    if (wanted.empty()) {
        for (TreeRow& row : rows) {
            row.TRIGELEVEL = -row.TRIGELEVEL;
        }
    }
    return rows;
}

bool hasChildren(const std::vector<TreeRow>& rows, std::size_t row) {
    // A row is a node when the next row is deeper. Comparing absolute values gives the same answer
    // whichever way either row is folded.
    return row + 1 < rows.size() &&
           std::abs(rows[row + 1].TRIGELEVEL) > std::abs(rows[row].TRIGELEVEL);
}

bool isUnfolded(const std::vector<TreeRow>& rows, std::size_t row) {
    return hasChildren(rows, row) && rows[row].TRIGELEVEL > 0;
}

bool foldNode(std::vector<TreeRow>& rows, std::size_t row, bool open) {
    // A leaf or a node already in the wanted state is left alone, so the caller redraws only on a
    // real change.
    if (!hasChildren(rows, row) || isUnfolded(rows, row) == open) {
        return false;
    }
    rows[row].TRIGELEVEL = -rows[row].TRIGELEVEL;
    return true;
}

std::optional<std::size_t> parentRow(const std::vector<TreeRow>& rows, std::size_t row) {
    const int level = std::abs(rows[row].TRIGELEVEL);
    // Walks upward from the row just above, and the first shallower row is the parent. For levels
    // 1, 2, 3, 2, the parent of row 3 is row 0.
    for (std::size_t above = row; above-- > 0;) {
        if (std::abs(rows[above].TRIGELEVEL) < level) {
            return above;
        }
    }
    return std::nullopt;
}

std::vector<std::size_t> visibleTreeRows(const std::vector<TreeRow>& rows) {
    std::vector<std::size_t> shown;
    int hiddenBelow = 0; // the level of a collapsed node whose rows are hidden; 0 none
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int level = std::abs(rows[i].TRIGELEVEL);
        // While a collapsed node's depth is held, deeper rows are skipped; the first row at that
        // depth or shallower ends the hiding. For levels -1, 2, 2, -1 only rows 0 and 3 are shown.
        if (hiddenBelow > 0 && level > hiddenBelow) {
            continue;
        }
        hiddenBelow = 0;
        shown.push_back(i);
        if (rows[i].TRIGELEVEL < 0 && hasChildren(rows, i)) {
            hiddenBelow = level;
        }
    }
    return shown;
}

rt::ui::ListRow treeRow(const std::vector<TreeRow>& rows, std::size_t row) {
    using rt::ui::TreeNode;
    const TreeNode node = !hasChildren(rows, row)    ? TreeNode::Leaf
                          : rows[row].TRIGELEVEL < 0 ? TreeNode::Collapsed
                                                     : TreeNode::Unfolded;
    rt::ui::ListRow shown;
    shown.cell(rows[row].OPIS.clipped()).tree(std::abs(rows[row].TRIGELEVEL), node);
    return shown;
}

int tabNumber(std::string_view tab) {
    const std::string name(rt::clip(tab));
    // The match is exact after trailing blanks are clipped, so "tab3" or " TAB3" gives 1.
    for (int n = 1; n <= 15; ++n) {
        if (name == "TAB" + std::to_string(n)) {
            return n;
        }
    }
    return 1;
}

} // namespace reports
