/*
 * A horizontal list header that can draw a band of group headers across its top half. Sections of
 * a grouped column paint their own header only in the lower half, while ungrouped sections paint
 * at full height. paintEvent then draws each group's band over the columns it spans. Group columns
 * are 1-based, header sections 0-based.
 */
#include "runtime/qt/grouped_header.h"

#include "runtime/qt/qt_text.h"

#include <QPainter>
#include <QStyleOptionHeader>
#include <algorithm>

namespace rt::qt {

GroupedHeader::GroupedHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setSectionsMovable(false);
    setHighlightSections(false);
    setStretchLastSection(true); // the rows' colours and selection reach the list's edge
    setSortIndicatorShown(false);
}

void GroupedHeader::setGroups(std::vector<rt::ui::ListGroup> groups) {
    // Repaints only when the groups really change.
    if (groups != groups_) {
        groups_ = std::move(groups);
        viewport()->update();
    }
}

void GroupedHeader::setHeight(int height) {
    if (height != height_) {
        height_ = height;
        // setFixedHeight sets the height, and sizeHint() reports the same value, so layouts ask
        // for it too.
        setFixedHeight(height);
        updateGeometry();
    }
}

QSize GroupedHeader::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    if (height_ > 0) {
        size.setHeight(height_);
    }
    return size;
}

const rt::ui::ListGroup* GroupedHeader::groupOf(int logicalIndex) const {
    // Converts the 0-based section to the groups' 1-based columns. For example, a group with
    // firstColumn 2 and columnCount 3 covers sections 1, 2 and 3.
    const int column = logicalIndex + 1;
    for (const auto& group : groups_) {
        if (column >= group.firstColumn && column < group.firstColumn + group.columnCount) {
            return &group;
        }
    }
    return nullptr;
}

void GroupedHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (groupOf(logicalIndex) != nullptr) {
        // The top half is left for the group band that paintEvent draws afterwards.
        QHeaderView::paintSection(painter, rect.adjusted(0, rect.height() / 2, 0, 0), logicalIndex);
    } else {
        QHeaderView::paintSection(painter, rect, logicalIndex);
    }
}

void GroupedHeader::paintEvent(QPaintEvent* event) {
    // The sections are painted first, so the bands drawn after them cover the empty top halves.
    QHeaderView::paintEvent(event);
    if (groups_.empty()) {
        return;
    }
    QPainter painter(viewport());
    const int half = height() / 2;
    for (const auto& group : groups_) {
        int left = -1;
        int right = -1;
        for (int column = group.firstColumn - 1;
             column < group.firstColumn - 1 + group.columnCount && column < count(); ++column) {
            // Negative, hidden, zero-width and (through the loop bound) missing columns are
            // skipped; a group with no visible column draws no band.
            if (column < 0 || isSectionHidden(column) || sectionSize(column) == 0) {
                continue;
            }
            const int start = sectionViewportPosition(column);
            // Viewport positions are used, so the band follows horizontal scrolling and spans from
            // the leftmost to the rightmost visible column.
            left = left < 0 ? start : std::min(left, start);
            right = std::max(right, start + sectionSize(column));
        }
        if (left < 0) {
            continue;
        }
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = QRect(left, 0, right - left, half);
        option.text = plainText(group.header);
        option.textAlignment = Qt::AlignCenter;
        // The band is given the section of the group's first column and the Middle position, so
        // the style draws it like an ordinary section.
        option.position = QStyleOptionHeader::Middle;
        option.section = group.firstColumn - 1;
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
    }
}

} // namespace rt::qt
