#include "runtime/qt/tree_cell.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <algorithm>

namespace rt::qt {

namespace {

// The room of one level: as wide as the font is high, so the expander grows with the font.
int levelWidth(const QFontMetrics& metrics) {
    return std::max(12, metrics.height());
}

// The expander's side: an odd number of pixels, so that its sign stands in the middle.
int expanderSide(const QFontMetrics& metrics) {
    const int side = std::max(9, metrics.height() * 9 / 16);
    return side % 2 == 0 ? side - 1 : side;
}

} // namespace

TreeCellPlaces treeCellPlaces(const QRect& cell, int level, const QFontMetrics& metrics) {
    const int step = levelWidth(metrics);
    const int side = expanderSide(metrics);
    const int slotLeft = cell.left() + 2 + (std::max(level, 1) - 1) * step;
    TreeCellPlaces places;
    places.expander =
        QRect(slotLeft + (step - side) / 2, cell.top() + (cell.height() - side) / 2, side, side);
    places.textLeft = slotLeft + step + 2;
    return places;
}

bool onExpander(const TreeCellPlaces& places, const QPoint& at) {
    return places.expander.adjusted(-1, -1, 1, 1).contains(at);
}

void paintExpander(QPainter& painter, const QRect& box, rt::ui::TreeNode node,
                   const QPalette& palette, bool selected) {
    if (node == rt::ui::TreeNode::Leaf) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor sign = palette.color(QPalette::Text);
    // The box: the list's own background inside, so it stands out on a chosen row too.
    painter.fillRect(box, palette.color(QPalette::Base));
    painter.setPen(selected ? palette.color(QPalette::HighlightedText)
                            : palette.color(QPalette::Mid));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setPen(sign);
    const int middleX = box.left() + box.width() / 2;
    const int middleY = box.top() + box.height() / 2;
    const int arm = std::max(2, box.width() / 2 - 2);
    painter.drawLine(middleX - arm, middleY, middleX + arm, middleY);
    if (node == rt::ui::TreeNode::Collapsed) {
        painter.drawLine(middleX, middleY - arm, middleX, middleY + arm);
    }
    painter.restore();
}

} // namespace rt::qt
