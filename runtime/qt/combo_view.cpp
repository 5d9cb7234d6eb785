// Drop lists and combos: a drop-down of the rows (with their columns) whose value column
// gives the control's value. A choice from the drop-down, or Up and Down on the closed
// control, is a new selection followed by the control's completion.

#include "runtime/qt/control_views.h"
#include "runtime/qt/list_page_model.h"
#include "runtime/qt/person_input.h"
#include "runtime/qt/qt_text.h"
#include "runtime/qt/window_view.h"
#include "runtime/ui/keys.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTimer>
#include <algorithm>

namespace rt::qt {

using rt::ui::ControlKind;
using rt::ui::EventKind;
namespace key = rt::ui::key;

namespace {

// A combo box that knows whether its drop-down was open: only a row chosen there is the
// user's choice (an editable combo also reports a typed text that equals a row when it
// loses the focus).
class DropDown final : public QComboBox {
public:
    explicit DropDown(QWidget* parent) : QComboBox(parent) {}

    void showPopup() override {
        popupOpen_ = true;
        QComboBox::showPopup();
    }
    void hidePopup() override {
        QComboBox::hidePopup();
        // The row chosen is reported right after the drop-down closes.
        QTimer::singleShot(0, this, [this] { popupOpen_ = false; });
    }
    bool choosing() const noexcept { return popupOpen_; }

private:
    // Set when the drop-down opens and cleared on the next event-loop turn after it closes, so
    // `activated` still sees it as true.
    bool popupOpen_ = false;
};

class ComboView final : public WidgetView<DropDown> {
public:
    ComboView(WindowView& window, const ControlState& state)
        : WidgetView(window, state, new DropDown(window.client())) {
        model_ = new ListPageModel(w());
        w()->setEditable(state.kind == ControlKind::Combo);
        w()->setInsertPolicy(QComboBox::NoInsert);
        w()->setModel(model_);
        // `activated` also fires while state is being applied and, in an editable combo, for typed
        // text that matches a row. Only a row picked in the open drop-down is handled here, turned
        // from a 0-based index into a 1-based row.
        QObject::connect(w(), &QComboBox::activated, w(), [this](int index) {
            if (applying() || !w()->choosing()) {
                return;
            }
            this->window().focusByUser(id(), false);
            choose(index + 1, key::mouseLeft);
        });
    }

    // The arrow opens the drop-down; there the keys move to the row and Enter chooses it.
    bool chooseRowByMouse(int row) override {
        if (w() == nullptr || row < 1 || row > model_->rowCount() || !w()->isVisible() ||
            !w()->isEnabled()) {
            return false;
        }
        QStyleOptionComboBox option;
        option.initFrom(w());
        option.editable = w()->isEditable();
        option.subControls = QStyle::SC_All;
        const QRect arrow = w()->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxArrow, w());
        // If the style reports no arrow rectangle, the click falls back to the centre of the
        // combo.
        if (!person::click(w(), arrow.isValid() ? arrow.center() : w()->rect().center())) {
            return false;
        }
        QAbstractItemView* rows = w()->view();
        if (rows == nullptr || !rows->isVisible()) {
            return false;
        }
        // The drop-down is walked from its first row, so row 3 takes Home, Down, Down, then Enter.
        person::key(rows, key::home);
        for (int i = 1; i < row; ++i) {
            person::key(rows, key::down);
        }
        person::key(rows, key::enter);
        return true;
    }

    bool chooseRow(int row, int code) override {
        if (w() == nullptr || row < 1 || row > model_->rowCount()) {
            return false;
        }
        choose(row, code);
        return true;
    }

    std::vector<std::string> rowTexts() const override {
        std::vector<std::string> rows;
        for (int row = 0; row < model_->rowCount(); ++row) {
            std::string joined;
            bool firstCell = true;
            for (int column = 0; column < model_->columnCount(); ++column) {
                const auto index = static_cast<std::size_t>(column);
                // Columns declared with width 0 are hidden, so they are left out. With widths 10,
                // 0, 5 and cells "A", "B", "C", the text is "A|C".
                if (index < state_.list.columns.size() && state_.list.columns[index].width == 0) {
                    continue;
                }
                joined += (firstCell ? "" : "|") + model_->cellText(row, column);
                firstCell = false;
            }
            rows.push_back(std::move(joined));
        }
        return rows;
    }

    // Chooses a row (1-based) as the user's click or key does.
    void choose(int row, int code) {
        if (w() == nullptr || row < 1 || row > model_->rowCount()) {
            return;
        }
        // Signals are blocked while the index is set, so `activated` does not report the same
        // choice a second time. The order of posting is NewSelection, then the local value, then
        // Accepted.
        setLocalSelected(row);
        {
            const QSignalBlocker blocker(w());
            w()->setCurrentIndex(row - 1);
        }
        rt::ui::Event selection = window().eventFor(EventKind::NewSelection, id());
        selection.row = row;
        selection.key = code;
        if (key::isMouse(code)) {
            // A mouse choice also names column 1 as the clicked column.
            selection.column = 1;
        }
        window().post(std::move(selection));
        setLocalValue(model_->cellText(row - 1, valueColumn()));
        if (w()->isEditable()) {
            // The chosen row's text is not the user's typing, so modified() must not report it.
            w()->lineEdit()->setModified(false);
        }
        window().post(EventKind::Accepted, id());
    }

    bool key(int code) override {
        const int plain = key::base(code);
        if (plain != key::up && plain != key::down) {
            return false;
        }
        // Up and Down move from the current selection, and with no selection (0) Down gives row 1.
        // At either end nothing changes, yet the key still counts as handled.
        const int row = state_.list.selected + (plain == key::up ? -1 : 1);
        if (row >= 1 && row <= model_->rowCount()) {
            choose(row, code);
        }
        return true;
    }

    std::string screenValue() const override {
        // When the widget is gone, the state's value stands in for the screen.
        return w() ? fromQt(w()->currentText()) : state_.value;
    }
    bool modified() const override {
        return w() != nullptr && w()->isEditable() && w()->lineEdit()->isModified();
    }
    void setUnmodified() override {
        if (w() != nullptr && w()->isEditable()) {
            w()->lineEdit()->setModified(false);
        }
    }
    void typeText(const std::string& text) override {
        if (w() != nullptr && w()->isEditable()) {
            w()->setEditText(toQt(text));
            w()->lineEdit()->setModified(true);
        }
    }
    std::string shown() const override {
        const std::string screen = screenValue();
        // When the screen differs from the state's value only in blanks, the state's value is
        // kept.
        return sameButBlanks(state_.value, screen) ? state_.value : screen;
    }

protected:
    void applyTo(DropDown& combo, const ControlState& old, bool first) override {
        const QSignalBlocker blocker(&combo);
        // The model and columns are rebuilt only the first time or when the list itself changes;
        // the selection and text below are set on every apply.
        if (first || old.list != state_.list) {
            model_->setList(state_.list);
            // Keeps the 0-based value column inside the model. A value column of 3 with 2 model
            // columns gives 1, and an empty model gives 0.
            const int column = std::clamp(valueColumn(), 0, std::max(0, model_->columnCount() - 1));
            if (combo.modelColumn() != column) {
                combo.setModelColumn(column);
            }
            useColumns(combo);
        }
        // A selection outside 1..rowCount leaves the combo with no current row (-1).
        combo.setCurrentIndex(state_.list.selected >= 1 &&
                                      state_.list.selected <= model_->rowCount()
                                  ? state_.list.selected - 1
                                  : -1);
        if (combo.isEditable()) {
            combo.lineEdit()->setReadOnly(state_.readOnly);
            // The edit text is replaced only on the first apply or when it differs from the
            // formatted value.
            if (const QString shown = shownValue(state_.value);
                first || combo.currentText() != shown) {
                combo.setEditText(shown);
            }
            combo.lineEdit()->setModified(false);
        }
    }

private:
    // The list's value column is stored 1-based; 0 or a negative number means the first column.
    int valueColumn() const { return std::max(1, state_.list.valueColumn) - 1; }

    // A drop-down of several columns shows them side by side.
    void useColumns(QComboBox& combo) {
        // The table view is made only once there is more than one column, and it stays in place if
        // the list later shrinks to one.
        const bool columns = model_->columnCount() > 1;
        if (columns && table_ == nullptr) {
            table_ = new QTableView;
            table_->horizontalHeader()->setVisible(false);
            table_->verticalHeader()->setVisible(false);
            table_->setSelectionBehavior(QAbstractItemView::SelectRows);
            table_->setShowGrid(false);
            combo.setView(table_);
        }
        if (table_ != nullptr) {
            table_->resizeColumnsToContents();
            int width = 0;
            for (int column = 0; column < model_->columnCount(); ++column) {
                const auto index = static_cast<std::size_t>(column);
                const bool hidden =
                    index < state_.list.columns.size() && state_.list.columns[index].width == 0;
                table_->setColumnHidden(column, hidden);
                width += hidden ? 0 : table_->columnWidth(column);
            }
            // The drop-down is at least as wide as its visible columns together, plus 4 pixels.
            table_->setMinimumWidth(width + 4);
        }
    }

    // Parented to the combo, which therefore owns it. Its rows are 0-based, while the rows in the
    // list state are 1-based.
    ListPageModel* model_ = nullptr;
    // Owned by the combo once it has been passed to setView.
    QTableView* table_ = nullptr;
};

} // namespace

ControlViewPtr makeComboView(WindowView& window, const ControlState& state) {
    return std::make_unique<ComboView>(window, state);
}

} // namespace rt::qt
