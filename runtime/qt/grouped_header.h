#pragma once

// A list's column header that can carry a second line of group headers, each spanning
// neighbouring columns; columns outside any group show their header over both lines.

#include "runtime/ui/list_model.h"

#include <QHeaderView>
#include <vector>

namespace rt::qt {

class GroupedHeader final : public QHeaderView {
public:
    explicit GroupedHeader(QWidget* parent);

    void setGroups(std::vector<rt::ui::ListGroup> groups);
    bool hasGroups() const noexcept { return !groups_.empty(); }
    // The height of the whole header (both lines).
    void setHeight(int height);

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    const rt::ui::ListGroup* groupOf(int logicalIndex) const;

    std::vector<rt::ui::ListGroup> groups_;
    int height_ = 0;
};

} // namespace rt::qt
