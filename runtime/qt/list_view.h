#pragma once

// The list control. It shows the rows that the procedure filled and nothing else (the page
// model); in immediate mode every key or wheel turn that would move the selection, and the
// list's own scroll bar (its thumb from 0 to 100, set by the procedure), become events for
// the procedure instead. Alerted keys and mouse buttons come with the row and column under
// the mouse; header clicks and double clicks, per-cell colours, grouped headers, frozen
// leading columns and columns of no width are shown. Its rows are as high as the list's
// height divided by the rows it shows at once, so exactly that page fits. A tree column draws
// each row's indentation and expander; a left click on a node's expander selects the row and
// posts Expanded or Contracted for it.

#include "runtime/qt/control_views.h"
#include "runtime/ui/event.h"

#include <QRect>
#include <optional>

class QScrollBar;
class QModelIndex;
class QTableView;

namespace rt::qt {

class GroupedHeader;
class ListPageModel;

class ListControlView final : public WidgetView<QWidget> {
public:
    ListControlView(WindowView& window, const ControlState& state);
    ~ListControlView() override;

    QWidget* focusTarget() const override;
    void placed() override;
    bool key(int code) override;
    bool chooseRow(int row, int code) override;
    std::vector<std::string> rowTexts() const override;
    std::string shown() const override;

    // A person's mouse on a row (1-based; 0 below the rows) with a button, once or twice.
    bool clickRow(int row, Qt::MouseButton button, bool twice);
    // A person's mouse on the expander of a tree list's row (1-based); false when the row
    // shows none.
    bool clickExpander(int row);
    // A person's mouse on a column's header (1-based), once or twice.
    bool clickHeader(int column, bool twice);
    void headerClicked(int column);
    void headerDoubleClicked(int column);
    // The user drags the scroll bar's thumb to a position from 0 to 100.
    void dragThumb(int thumb);

protected:
    void applyTo(QWidget& box, const ControlState& old, bool first) override;
    bool viewportEvent(QTableView& view, QEvent* event);

private:
    class Filter;

    void applyColumns(QTableView& view, bool frozenView);
    // The pixels that the column's header needs to show whole (0 for a blank header).
    int headerWidth(const QTableView& view, int column) const;
    static int valueWidth(const QTableView& view, const rt::ui::ListColumn& column);
    void applySelection();
    bool ownScrollBar() const;
    bool showsHeader() const;
    void scrollAction(int action);
    void mouseOnRow(QTableView& view, int button, const QPoint& position, bool twice);
    bool onTreeExpander(const QTableView& view, const QModelIndex& index,
                        const QPoint& position) const;
    void expanderClicked(int row, int column);
    // Where the row's expander lies in the list's viewport; none for a leaf or no tree.
    std::optional<QRect> expanderRect(int row);
    void choose(int row, int code, int column);
    void postScroll(rt::ui::EventKind kind);
    int frozenCount() const;
    void placeFrozen();

    ListPageModel* model_ = nullptr;
    QTableView* table_ = nullptr;
    QTableView* frozen_ = nullptr;
    GroupedHeader* header_ = nullptr;
    GroupedHeader* frozenHeader_ = nullptr;
    QScrollBar* bar_ = nullptr;
    Filter* filter_ = nullptr;
    int draggedThumb_ = -1;
};

} // namespace rt::qt
