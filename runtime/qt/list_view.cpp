/*
 * Shows a list control as a QTableView over a ListPageModel. A second table can be laid over its
 * left edge for the leading frozen columns, and a separate vertical scroll bar is used in
 * immediate mode, where the procedure and not Qt moves the page. applyTo pushes each new
 * ControlState into the model, headers, column widths, palette and geometry, and then reapplies
 * the selection. Mouse presses on both viewports are taken by Filter and turned into events posted
 * to the window, while keys arrive through key(). The click and drag methods drive the widget as a
 * person would, and rowTexts and shown read back what it displays; rows and columns in events are
 * 1-based, model indices 0-based.
 */
#include "runtime/qt/list_view.h"

#include "runtime/core/text.h"
#include "runtime/qt/column_fit.h"
#include "runtime/qt/grouped_header.h"
#include "runtime/qt/list_page_model.h"
#include "runtime/qt/person_input.h"
#include "runtime/qt/qt_color.h"
#include "runtime/qt/qt_text.h"
#include "runtime/qt/tree_cell.h"
#include "runtime/qt/window_view.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/list_keys.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWheelEvent>
#include <algorithm>

namespace rt::qt {

using rt::ui::EventKind;
namespace key = rt::ui::key;

namespace {

// The row under an index of a tree column of the page model; none elsewhere.
const rt::ui::ListRow* treeRowAt(const QModelIndex& index) {
    // The model is cast because the index may belong to any model; only a declared column flagged
    // tree, with the row in range, yields a row.
    const auto* model = dynamic_cast<const ListPageModel*>(index.model());
    if (model == nullptr || !index.isValid()) {
        return nullptr;
    }
    const auto& list = model->list();
    const auto column = static_cast<std::size_t>(index.column());
    const auto row = static_cast<std::size_t>(index.row());
    if (column >= list.columns.size() || !list.columns[column].tree || row >= list.rows.size()) {
        return nullptr;
    }
    return &list.rows[row];
}

// Paints a selected cell in the colours of its own, when it has them; a tree column's cell
// with its indentation and expander before its text.
class CellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Cells outside a tree column paint the standard way. A tree cell is painted in three steps.
    // First the item is drawn with its text cleared over the whole rect, so the background and
    // selection span the indentation. Then the expander is drawn. Finally the item is painted
    // again with its rect starting at textLeft, so the text follows the expander.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const rt::ui::ListRow* row = treeRowAt(index);
        if (row == nullptr) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The whole cell's background first, then the text after the expander.
        QStyleOptionViewItem whole = option;
        initStyleOption(&whole, index);
        whole.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &whole, painter, widget);
        const TreeCellPlaces places = treeCellPlaces(option.rect, row->level, option.fontMetrics);
        paintExpander(*painter, places.expander, row->node, whole.palette,
                      whole.state.testFlag(QStyle::State_Selected));
        QStyleOptionViewItem text = option;
        text.rect.setLeft(places.textLeft);
        QStyledItemDelegate::paint(painter, text, index);
    }

protected:
    // Only a selected cell is changed: its own selected colours from the model's two roles replace
    // the palette's highlight colours, so they win over the table-wide ones that applyTo sets.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!option->state.testFlag(QStyle::State_Selected)) {
            return;
        }
        const QVariant foreground = index.data(ListPageModel::selectedForegroundRole);
        if (foreground.isValid()) {
            option->palette.setColor(QPalette::HighlightedText, foreground.value<QColor>());
        }
        const QVariant background = index.data(ListPageModel::selectedBackgroundRole);
        if (background.isValid()) {
            option->palette.setColor(QPalette::Highlight, background.value<QColor>());
        }
    }
};

// Any button not listed, the left one included, maps to mouseLeft.
int mouseCode(Qt::MouseButton button) {
    switch (button) {
    case Qt::RightButton:
        return key::mouseRight;
    case Qt::MiddleButton:
        return key::mouseCenter;
    default:
        return key::mouseLeft;
    }
}

} // namespace

// Takes the mouse on the list's viewports before the table views do.
class ListControlView::Filter final : public QObject {
public:
    explicit Filter(ListControlView& list) : list_(list) {}

protected:
    // Only the two tables' viewports are handled; when viewportEvent returns true the event is
    // consumed and the table never sees it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        QTableView* view = nullptr;
        if (list_.table_ != nullptr && watched == list_.table_->viewport()) {
            view = list_.table_;
        } else if (list_.frozen_ != nullptr && watched == list_.frozen_->viewport()) {
            view = list_.frozen_;
        }
        return view != nullptr && list_.viewportEvent(*view, event);
    }

private:
    ListControlView& list_;
};

// The control's widget is a plain container in the window's client area; the table and the bar are
// its children and get their geometry in placed().
ListControlView::ListControlView(WindowView& window, const ControlState& state)
    : WidgetView(window, state, new QWidget(window.client())) {
    filter_ = new Filter(*this);
    model_ = new ListPageModel(w());

    table_ = new QTableView(w());
    header_ = new GroupedHeader(table_);
    table_->setHorizontalHeader(header_);
    table_->setModel(model_);
    table_->setItemDelegate(new CellDelegate(table_));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setTabKeyNavigation(false);
    table_->setShowGrid(false);
    table_->setWordWrap(false);
    table_->setCornerButtonEnabled(false);
    table_->verticalHeader()->setVisible(false);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setMinimumSectionSize(1);
    // Vertical scrolling moves whole rows, so the page starts on a row boundary; horizontal
    // scrolling moves by pixels.
    table_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table_->viewport()->installEventFilter(filter_);
    own(table_);

    bar_ = new QScrollBar(Qt::Vertical, w());
    // The bar's 0..100 range matches the thumb value, which is clamped to it wherever it is set.
    bar_->setRange(0, 100);
    bar_->setSingleStep(1);
    bar_->setPageStep(10);
    bar_->setFocusPolicy(Qt::NoFocus);
    own(bar_);

    // Qt gives 0-based sections; the +1 turns them into the 1-based columns that events carry.
    QObject::connect(header_, &QHeaderView::sectionClicked, w(),
                     [this](int section) { headerClicked(section + 1); });
    QObject::connect(header_, &QHeaderView::sectionDoubleClicked, w(),
                     [this](int section) { headerDoubleClicked(section + 1); });
    QObject::connect(bar_, &QScrollBar::actionTriggered, w(),
                     [this](int action) { scrollAction(action); });
    // Repeated reports of the same position are dropped through draggedThumb_. The local thumb is
    // updated at once, so that scrollAction and later comparisons see where the user dragged.
    // Nothing is posted while applying() is true.
    QObject::connect(bar_, &QScrollBar::sliderMoved, w(), [this](int position) {
        if (applying() || position == draggedThumb_) {
            return;
        }
        draggedThumb_ = position;
        state_.list.thumb = position;
        rt::ui::Event drag = this->window().eventFor(EventKind::ScrollDrag, id());
        drag.thumb = position;
        this->window().post(std::move(drag));
    });
    // Resetting to -1 lets the next drag report even the position it ends on now.
    QObject::connect(bar_, &QScrollBar::sliderReleased, w(), [this] { draggedThumb_ = -1; });
}

ListControlView::~ListControlView() {
    // The filter was created without a parent, so it is deleted here.
    delete filter_;
}

QWidget* ListControlView::focusTarget() const {
    return table_;
}

bool ListControlView::ownScrollBar() const {
    // The bar of its own is used only in immediate mode, and only when the list has a vertical
    // scroll bar that is shown.
    return state_.immediate && state_.list.vscroll && state_.list.vscrollShown;
}

bool ListControlView::showsHeader() const {
    // A list declared without columns (or without any header text) has no header line.
    const auto& columns = state_.list.columns;
    return state_.list.header &&
           std::any_of(columns.begin(), columns.end(),
                       [](const rt::ui::ListColumn& column) { return !column.header.empty(); });
}

// Only the leading run of frozen columns counts: the flags frozen, frozen, not, frozen give 2.
int ListControlView::frozenCount() const {
    int count = 0;
    for (const auto& column : state_.list.columns) {
        if (!column.frozen) {
            break;
        }
        ++count;
    }
    return count;
}

// --- Showing the state ----------------------------------------------------------------

void ListControlView::applyTo(QWidget&, const ControlState& old, bool first) {
    // Model, headers and columns are touched only when the list part of the state changed, or on
    // the first apply.
    const auto& list = state_.list;
    if (first || old.list != list) {
        // Column widths are reapplied only when columns, groups or the row count change, so widths
        // the user dragged survive plain content updates.
        const bool reshaped = first || old.list.columns != list.columns ||
                              old.list.groups != list.groups ||
                              old.list.rows.size() != list.rows.size();
        model_->setList(list);
        header_->setGroups(list.groups);
        if (reshaped) {
            applyColumns(*table_, false);
        }
        const int frozen = frozenCount();
        // The frozen table is created once, as a child of the main table so that it lies over it.
        // It shares the model and the selection model, so one selection shows in both. Its own
        // scroll bars are off, and its vertical position follows the main table's bar. It is never
        // destroyed: when no column is frozen any more it is only hidden.
        if (frozen > 0 && frozen_ == nullptr) {
            frozen_ = new QTableView(table_);
            frozenHeader_ = new GroupedHeader(frozen_);
            frozen_->setHorizontalHeader(frozenHeader_);
            frozenHeader_->setStretchLastSection(false);
            frozen_->setModel(model_);
            frozen_->setSelectionModel(table_->selectionModel());
            frozen_->setItemDelegate(new CellDelegate(frozen_));
            frozen_->setFocusPolicy(Qt::NoFocus);
            frozen_->setSelectionBehavior(QAbstractItemView::SelectRows);
            frozen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
            frozen_->setShowGrid(false);
            frozen_->setWordWrap(false);
            frozen_->verticalHeader()->setVisible(false);
            frozen_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
            frozen_->verticalHeader()->setMinimumSectionSize(1);
            frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            frozen_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
            frozen_->viewport()->installEventFilter(filter_);
            own(frozen_);
            QObject::connect(frozenHeader_, &QHeaderView::sectionClicked, w(),
                             [this](int section) { headerClicked(section + 1); });
            QObject::connect(frozenHeader_, &QHeaderView::sectionDoubleClicked, w(),
                             [this](int section) { headerDoubleClicked(section + 1); });
            QObject::connect(table_->verticalScrollBar(), &QScrollBar::valueChanged,
                             frozen_->verticalScrollBar(), &QScrollBar::setValue);
            frozen_->show();
        }
        if (frozen_ != nullptr) {
            frozenHeader_->setGroups(list.groups);
            if (reshaped) {
                // With frozenView true, every column from the frozen count on is hidden in the
                // overlay.
                applyColumns(*frozen_, true);
            }
            frozen_->setVisible(frozen > 0);
        }
    }
    table_->horizontalHeader()->setVisible(showsHeader());
    if (frozen_ != nullptr) {
        frozen_->horizontalHeader()->setVisible(showsHeader());
    }
    // In immediate mode the table's own bar is always off and bar_ takes its place; otherwise Qt's
    // bar appears as needed when the list has one.
    table_->setVerticalScrollBarPolicy(state_.immediate || !list.vscroll ? Qt::ScrollBarAlwaysOff
                                                                         : Qt::ScrollBarAsNeeded);
    bar_->setVisible(ownScrollBar());
    bar_->setValue(std::clamp(list.thumb, 0, 100));
    // The program's colours of the selected row.
    QPalette palette = table_->palette();
    if (const auto color = toQColor(state_.selectedForeground)) {
        palette.setColor(QPalette::HighlightedText, *color);
    }
    if (const auto color = toQColor(state_.selectedBackground)) {
        palette.setColor(QPalette::Highlight, *color);
    }
    // The active highlight colours are copied into the inactive group, so the selected row looks
    // the same when the list does not have focus.
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    table_->setPalette(palette);
    if (frozen_ != nullptr) {
        frozen_->setPalette(palette);
    }
    // Geometry and row heights are set before applySelection, so its scrollTo works on the final
    // layout.
    placed();
    applySelection();
}

int ListControlView::headerWidth(const QTableView& view, int column) const {
    // A blank header returns 0 and never widens its column; otherwise the width is the text's
    // advance plus the header margin on both sides.
    const QString text = model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    if (text.trimmed().isEmpty()) {
        return 0;
    }
    const QHeaderView* header = view.horizontalHeader();
    return header->fontMetrics().horizontalAdvance(text) +
           2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
}

int ListControlView::valueWidth(const QTableView& view, const rt::ui::ListColumn& column) {
    // A column without a typical value contributes 0 to the maximum in applyColumns.
    const auto typical = typicalValue(column);
    return typical ? cellWidthFor(view, toQt(*typical)) : 0;
}

// Example: a declared width of 40 dialog units becomes toPixelsX(40), unless the header or typical
// value is wider. A width of 0 hides the column, and a column without a declaration (width -1) is
// sized to its contents. In the main table the frozen columns stay visible, under the overlay.
void ListControlView::applyColumns(QTableView& view, bool frozenView) {
    const auto& columns = state_.list.columns;
    const int frozen = frozenCount();
    const DialogUnits& units = window().units();
    for (int column = 0; column < model_->columnCount(); ++column) {
        const auto index = static_cast<std::size_t>(column);
        const int width = index < columns.size() ? columns[index].width : -1;
        const bool hidden = width == 0 || (frozenView && column >= frozen);
        view.setColumnHidden(column, hidden);
        if (hidden) {
            continue;
        }
        if (width > 0) {
            // A header, or the column's typical value (a number at its full width, a date,
            // a code), that this font draws wider than the design allows widens its column.
            view.setColumnWidth(column, std::max({units.toPixelsX(width), headerWidth(view, column),
                                                  valueWidth(view, columns[index])}));
        } else {
            view.resizeColumnToContents(column);
        }
        // Undeclared columns, like resizable ones, can be dragged by the user.
        view.horizontalHeader()->setSectionResizeMode(
            column, index < columns.size() && !columns[index].resizable ? QHeaderView::Fixed
                                                                        : QHeaderView::Interactive);
    }
}

void ListControlView::applySelection() {
    // The blocker keeps this programmatic selection from emitting selection model signals; the
    // viewports are therefore repainted explicitly at the end, both of them, since the overlay
    // shares the selection.
    const QSignalBlocker blocker(table_->selectionModel());
    const int row = state_.list.selected;
    // selected is 1-based: 0 or a row past the end clears the selection. In immediate mode the row
    // is not scrolled to, because the procedure owns the page.
    if (row >= 1 && row <= model_->rowCount()) {
        const QModelIndex index = model_->index(row - 1, 0);
        table_->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect |
                                                    QItemSelectionModel::Rows);
        table_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        if (!state_.immediate) {
            table_->scrollTo(index);
        }
    } else {
        table_->selectionModel()->clearSelection();
    }
    table_->viewport()->update();
    if (frozen_ != nullptr) {
        frozen_->viewport()->update();
    }
}

void ListControlView::placed() {
    QWidget* box = w();
    if (box == nullptr) {
        return;
    }
    // The table takes the box's width less the bar's width, which is 0 when the bar of its own is
    // not used.
    const int barWidth = ownScrollBar() ? box->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    table_->setGeometry(0, 0, std::max(0, box->width() - barWidth), box->height());
    bar_->setGeometry(box->width() - barWidth, 0, barWidth, box->height());

    // Header and rows: the page of state.list.items rows fills the list.
    const DialogUnits& units = window().units();
    const int textHeight = table_->fontMetrics().height();
    int headerHeight = 0;
    if (showsHeader()) {
        const int line = std::max(units.toPixelsY(rt::ui::listHeaderHeight), textHeight + 4);
        // Column groups take a second header line, so the header is twice as high.
        headerHeight = header_->hasGroups() ? 2 * line : line;
        header_->setHeight(headerHeight);
        if (frozenHeader_ != nullptr) {
            frozenHeader_->setHeight(headerHeight);
        }
    }
    const QScrollBar* sideways = table_->horizontalScrollBar();
    const int sidewaysHeight = sideways->isVisible() ? sideways->height() : 0;
    // Example: a box 200 px high, frame 1, header 20, no horizontal bar and 10 items give 176
    // usable px and rows of 17 px, unless the font's text height is larger.
    const int usable = box->height() - 2 * table_->frameWidth() - headerHeight - sidewaysHeight;
    // items of 0 or less counts as 1, which also keeps the division defined.
    const int rows = std::max(1, state_.list.items);
    const int rowHeight = std::max(textHeight, usable / rows);
    table_->verticalHeader()->setDefaultSectionSize(rowHeight);
    if (frozen_ != nullptr) {
        frozen_->verticalHeader()->setDefaultSectionSize(rowHeight);
        placeFrozen();
    }
}

// The overlay copies the widths of the visible frozen columns from the main table, so its cells
// line up with the ones it covers. It starts inside the frame and spans the header and viewport
// height. raise keeps it above the main table's viewport.
void ListControlView::placeFrozen() {
    int width = 0;
    for (int column = 0; column < frozenCount() && column < model_->columnCount(); ++column) {
        if (!table_->isColumnHidden(column)) {
            frozen_->setColumnWidth(column, table_->columnWidth(column));
            width += table_->columnWidth(column);
        }
    }
    const int frame = table_->frameWidth();
    const int headerHeight =
        table_->horizontalHeader()->isVisible() ? table_->horizontalHeader()->height() : 0;
    frozen_->setGeometry(frame, frame, width, table_->viewport()->height() + headerHeight);
    frozen_->raise();
}

// --- The user's actions ---------------------------------------------------------------

void ListControlView::choose(int row, int code, int column) {
    // The selection is shown locally at once. The NewSelection event then carries the 1-based row
    // and the key code, and it carries the column only for mouse codes.
    setLocalSelected(row);
    applySelection();
    rt::ui::Event selection = window().eventFor(EventKind::NewSelection, id());
    selection.row = row;
    selection.key = code;
    if (key::isMouse(code)) {
        selection.column = column;
    }
    window().post(std::move(selection));
}

bool ListControlView::chooseRow(int row, int code) {
    // A row outside 1..rowCount selects nothing and is reported as not handled.
    if (row < 1 || row > model_->rowCount()) {
        return false;
    }
    choose(row, code, 1);
    return true;
}

void ListControlView::postScroll(EventKind kind) {
    window().post(kind, id());
}

bool ListControlView::key(int code) {
    const int plain = key::base(code);
    // Left and right only scroll sideways and are always consumed.
    if (plain == key::left || plain == key::right) {
        table_->horizontalScrollBar()->triggerAction(plain == key::left
                                                         ? QAbstractSlider::SliderSingleStepSub
                                                         : QAbstractSlider::SliderSingleStepAdd);
        return true;
    }
    // In immediate mode a key maps to a scroll event for the procedure; a key with no mapping
    // returns false for the caller to handle.
    if (state_.immediate) {
        const auto kind = rt::ui::immediateListScroll(code);
        if (!kind) {
            return false;
        }
        postScroll(*kind);
        return true;
    }
    const int rows = model_->rowCount();
    // On an empty list every remaining key is consumed without effect.
    if (rows == 0) {
        return true;
    }
    // The target row comes from the selected row, the row count and the page size. No result means
    // the key is not a list key; a result equal to the current row is consumed without an event.
    const auto row = rt::ui::listRowAfterKey(code, state_.list.selected, rows, state_.list.items);
    if (!row) {
        return false;
    }
    if (*row != state_.list.selected) {
        choose(*row, code, 1);
    }
    return true;
}

void ListControlView::scrollAction(int action) {
    // Bar actions become scroll events for the procedure; none is posted while applying() is true.
    if (applying()) {
        return;
    }
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        postScroll(EventKind::ScrollDown);
        break;
    case QAbstractSlider::SliderSingleStepSub:
        postScroll(EventKind::ScrollUp);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        postScroll(EventKind::PageDown);
        break;
    case QAbstractSlider::SliderPageStepSub:
        postScroll(EventKind::PageUp);
        break;
    case QAbstractSlider::SliderToMinimum:
        postScroll(EventKind::ScrollTop);
        break;
    case QAbstractSlider::SliderToMaximum:
        postScroll(EventKind::ScrollBottom);
        break;
    case QAbstractSlider::SliderMove:
        if (bar_->isSliderDown()) {
            return; // a drag: sliderMoved reports it
        }
        // A wheel turn over the bar.
        postScroll(bar_->sliderPosition() > state_.list.thumb ? EventKind::ScrollDown
                                                              : EventKind::ScrollUp);
        break;
    default:
        return;
    }
    // The procedure moves the thumb; until it does the thumb stays where it was.
    bar_->setSliderPosition(std::clamp(state_.list.thumb, 0, 100));
}

// A press or double click is handled as a row click. Release and move are swallowed so the table
// starts no selection or drag of its own. The wheel is taken only in immediate mode, where a
// positive y turn means up.
bool ListControlView::viewportEvent(QTableView& view, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        mouseOnRow(view, mouse->button(), mouse->position().toPoint(),
                   event->type() == QEvent::MouseButtonDblClick);
        return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        return true;
    case QEvent::Wheel:
        if (!state_.immediate) {
            return false;
        }
        postScroll(static_cast<QWheelEvent*>(event)->angleDelta().y() > 0 ? EventKind::ScrollUp
                                                                          : EventKind::ScrollDown);
        return true;
    default:
        return false;
    }
}

void ListControlView::mouseOnRow(QTableView& view, int button, const QPoint& position, bool twice) {
    const QModelIndex index = view.indexAt(position);
    // Row and column are 1-based, and 0 when the point is on no cell.
    const int row = index.isValid() ? index.row() + 1 : 0;
    const int column = index.isValid() ? index.column() + 1 : 0;
    window().focusByUser(id(), false);
    // The code is computed before any early return, so a double click is checked against the
    // alerted keys as mouseLeft2.
    const int code = twice ? key::mouseLeft2 : mouseCode(static_cast<Qt::MouseButton>(button));
    // A double click with another button has only the focus effect.
    if (twice && button != Qt::LeftButton) {
        return;
    }
    if (button == Qt::LeftButton && onTreeExpander(view, index, position)) {
        // The second press of a double click on the expander folds or unfolds nothing more:
        // the first one did.
        if (!twice) {
            expanderClicked(row, column);
        }
        return;
    }
    // An alerted code pre-empts everything below: the procedure gets AlertKey with the position
    // and the selection stays as it was.
    if (state_.alertedKeys.contains(code)) {
        rt::ui::Event alert = window().eventFor(EventKind::AlertKey, id());
        alert.key = code;
        alert.row = row;
        alert.column = column;
        window().post(std::move(alert));
        return;
    }
    if (twice) {
        if (row > 0) {
            window().post(EventKind::Accepted, id());
        }
        return;
    }
    // A middle-button press selects nothing; it acts only through focus or an alert.
    if (row > 0 && (code == key::mouseLeft || code == key::mouseRight)) {
        choose(row, code, column);
    }
}

bool ListControlView::onTreeExpander(const QTableView& view, const QModelIndex& index,
                                     const QPoint& position) const {
    const rt::ui::ListRow* row = treeRowAt(index);
    // A leaf row has no expander to hit.
    if (row == nullptr || row->node == rt::ui::TreeNode::Leaf) {
        return false;
    }
    const TreeCellPlaces places =
        treeCellPlaces(view.visualRect(index), row->level, view.fontMetrics());
    return onExpander(places, position);
}

// row is 1-based. The row is selected first. Then Expanded is posted for a collapsed node and
// Contracted for any other.
void ListControlView::expanderClicked(int row, int column) {
    const rt::ui::TreeNode node = state_.list.rows[static_cast<std::size_t>(row - 1)].node;
    choose(row, key::mouseLeft, column);
    rt::ui::Event expander = window().eventFor(
        node == rt::ui::TreeNode::Collapsed ? EventKind::Expanded : EventKind::Contracted, id());
    expander.row = row;
    expander.column = column;
    window().post(std::move(expander));
}

// The rectangle is in the main table's viewport coordinates. It is empty when there is no tree
// column, when the row is out of range or a leaf, or when its cell is not visible after scrolling.
std::optional<QRect> ListControlView::expanderRect(int row) {
    const auto column = rt::ui::treeColumn(state_.list);
    if (!column || row < 1 || row > model_->rowCount()) {
        return std::nullopt;
    }
    const auto& shown = state_.list.rows[static_cast<std::size_t>(row - 1)];
    if (shown.node == rt::ui::TreeNode::Leaf) {
        return std::nullopt;
    }
    const QModelIndex index = model_->index(row - 1, static_cast<int>(*column));
    if (!state_.immediate) {
        table_->scrollTo(index);
    }
    const QRect cell = table_->visualRect(index);
    if (!cell.isValid()) {
        return std::nullopt;
    }
    return treeCellPlaces(cell, shown.level, table_->fontMetrics()).expander;
}

bool ListControlView::clickExpander(int row) {
    const auto box = expanderRect(row);
    return box && person::click(table_->viewport(), box->center());
}

// Row 0 clicks below the rows, at mid width. Example: the last row's bottom at y 99 in a 200 px
// viewport gives y 101; when the rows fill the viewport, y is held at height - 1. Any other row is
// clicked at the centre of its first visible column.
bool ListControlView::clickRow(int row, Qt::MouseButton button, bool twice) {
    if (row < 0 || row > model_->rowCount()) {
        return false;
    }
    QWidget* viewport = table_->viewport();
    QPoint at;
    if (row == 0) { // below the rows, or on the last one's lower edge when they fill the list
        const int below =
            model_->rowCount() == 0
                ? 0
                : table_->visualRect(model_->index(model_->rowCount() - 1, 0)).bottom();
        at = QPoint(viewport->width() / 2, std::min(below + 2, viewport->height() - 1));
    } else {
        int column = 0;
        while (column < model_->columnCount() && table_->isColumnHidden(column)) {
            ++column;
        }
        const QModelIndex index = model_->index(row - 1, column);
        if (!state_.immediate) {
            table_->scrollTo(index);
        }
        const QRect cell = table_->visualRect(index);
        if (!cell.isValid()) {
            return false;
        }
        at = cell.center();
    }
    return twice ? person::doubleClick(viewport, at) : person::click(viewport, at, button);
}

bool ListControlView::clickHeader(int column, bool twice) {
    // Columns are 1-based; a frozen column is clicked on the overlay's header while the overlay is
    // visible.
    const int frozen = frozenCount();
    QHeaderView* header = column <= frozen && frozen_ != nullptr && frozen_->isVisible()
                              ? frozen_->horizontalHeader()
                              : table_->horizontalHeader();
    const int section = column - 1;
    // A hidden header, a section out of range or a hidden section returns false without clicking.
    if (header == nullptr || !header->isVisible() || section < 0 || section >= header->count() ||
        header->isSectionHidden(section)) {
        return false;
    }
    const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                    header->height() / 2);
    return twice ? person::doubleClick(header, at) : person::click(header, at);
}

void ListControlView::headerClicked(int column) {
    if (applying()) {
        return;
    }
    // The column is 1-based and no row is set here, unlike the double click below, which sets row
    // 0.
    rt::ui::Event pressed = window().eventFor(EventKind::HeaderPressed, id());
    pressed.column = column;
    window().post(std::move(pressed));
}

void ListControlView::headerDoubleClicked(int column) {
    if (applying()) {
        return;
    }
    window().focusByUser(id(), false);
    rt::ui::Event event = window().eventFor(EventKind::HeaderPressed, id());
    // When mouseLeft2 is alerted, the same event is turned into AlertKey instead of HeaderPressed.
    if (state_.alertedKeys.contains(key::mouseLeft2)) {
        event.kind = EventKind::AlertKey;
        event.key = key::mouseLeft2;
    }
    event.row = 0;
    event.column = column;
    window().post(std::move(event));
}

void ListControlView::dragThumb(int thumb) {
    // With the slider held down, setSliderPosition reports through sliderMoved, whose handler
    // posts the drag and records draggedThumb_. When the slider already sits at the position no
    // signal fires, so the event is posted here. Releasing the slider afterwards and resetting
    // draggedThumb_ end the drag.
    bar_->setSliderDown(true);
    bar_->setSliderPosition(std::clamp(thumb, 0, 100));
    if (draggedThumb_ != thumb) {
        // Already there: the drag still reports it.
        draggedThumb_ = thumb;
        state_.list.thumb = thumb;
        rt::ui::Event drag = window().eventFor(EventKind::ScrollDrag, id());
        drag.thumb = thumb;
        window().post(std::move(drag));
    }
    bar_->setSliderDown(false);
    draggedThumb_ = -1;
}

// --- Reading --------------------------------------------------------------------------

std::vector<std::string> ListControlView::rowTexts() const {
    // Each row gives one string of its shown cells joined by "|": three cells a, b, c with the
    // second column of width 0 read "a|c". A row ends at its last cell, even when the model has
    // more columns.
    std::vector<std::string> rows;
    const auto& list = state_.list;
    for (int row = 0; row < model_->rowCount(); ++row) {
        const auto& cells = list.rows[static_cast<std::size_t>(row)].cells;
        std::string joined;
        bool first = true;
        for (int column = 0; column < model_->columnCount(); ++column) {
            const auto index = static_cast<std::size_t>(column);
            if (index >= cells.size()) {
                break;
            }
            if (index < list.columns.size() && list.columns[index].width == 0) {
                continue;
            }
            // What the widget shows, in the model's form when it is the same text.
            const std::string screen =
                fromQt(model_->data(model_->index(row, column), Qt::DisplayRole).toString());
            const std::string& model = cells[index].text;
            // When the model text and the screen text differ only in blanks, the clipped model
            // text is used; otherwise the screen text is read as drawn.
            std::string cell(sameButBlanks(model, screen) ? rt::clip(model) : screen);
            if (index < list.columns.size() && list.columns[index].tree) {
                // The expander reads as the sign before the text, as the headless list reads.
                cell = rt::ui::treeReading(list.rows[static_cast<std::size_t>(row)], cell);
            }
            joined += (first ? "" : "|") + cell;
            first = false;
        }
        rows.push_back(std::move(joined));
    }
    return rows;
}

std::string ListControlView::shown() const {
    // Nothing selected gives an empty string; otherwise the reading of the first selected row.
    const auto selected = table_->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        return {};
    }
    const auto rows = rowTexts();
    const auto row = static_cast<std::size_t>(selected.first().row());
    return row < rows.size() ? rows[row] : std::string{};
}

ControlViewPtr makeListView(WindowView& window, const ControlState& state) {
    return std::make_unique<ListControlView>(window, state);
}

} // namespace rt::qt
