#pragma once

// How a tree column of a list shows a row: indented by its level, with an expander (a box
// with "+" for a collapsed node, "-" for an unfolded one) in front of a node's text and the
// same room left empty in front of a leaf's. One place for where things lie, so that what is
// drawn and where the mouse finds the expander never part.

#include "runtime/ui/list_model.h"

#include <QRect>

class QFontMetrics;
class QPainter;
class QPalette;

namespace rt::qt {

struct TreeCellPlaces {
    QRect expander; // the box a person clicks
    int textLeft = 0;
};

// Where the expander and the text of a row at `level` (1 the top level) lie in its cell.
TreeCellPlaces treeCellPlaces(const QRect& cell, int level, const QFontMetrics& metrics);

// Whether a mouse at `at` hits the expander (its box with a pixel of slack around it).
bool onExpander(const TreeCellPlaces& places, const QPoint& at);

// Draws the expander of a node: `selected` rows draw it in the highlighted text's colour.
void paintExpander(QPainter& painter, const QRect& box, rt::ui::TreeNode node,
                   const QPalette& palette, bool selected);

} // namespace rt::qt
