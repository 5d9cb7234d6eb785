// The spin box: a text with the picture's value and arrows that step it by the control's
// step within its range. Each step is a new selection with the new value, as the user's
// arrow keys would make it.

#include "runtime/core/text.h"
#include "runtime/qt/control_views.h"
#include "runtime/qt/qt_text.h"
#include "runtime/qt/window_view.h"
#include "runtime/ui/keys.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <algorithm>
#include <functional>

namespace rt::qt {

using rt::ui::EventKind;
namespace key = rt::ui::key;

namespace {

// A spin box with no value of its own: the arrows and stepping call stepBy, which is passed on to
// the stepped callback.
class StepBox final : public QAbstractSpinBox {
public:
    explicit StepBox(QWidget* parent) : QAbstractSpinBox(parent) {}

    QLineEdit* edit() const { return lineEdit(); }
    void stepBy(int steps) override {
        // With no callback set, steps are dropped.
        if (stepped) {
            stepped(steps);
        }
    }

    std::function<void(int)> stepped;

protected:
    StepEnabled stepEnabled() const override {
        // Both arrows stay enabled even at the range's ends; the clamping is done in
        // SpinView::step.
        return isReadOnly() ? StepNone : (StepUpEnabled | StepDownEnabled);
    }
};

class SpinView final : public WidgetView<StepBox> {
public:
    SpinView(WindowView& window, const ControlState& state)
        : WidgetView(window, state, new StepBox(window.client())) {
        w()->stepped = [this](int steps) {
            // An arrow click first moves focus to the control as a user would, then steps with the
            // left mouse button as the event's key.
            this->window().focusByUser(id(), false);
            step(steps, key::mouseLeft);
        };
    }

    bool key(int code) override {
        const int plain = key::base(code);
        // Only Up and Down step, with modifiers stripped; the event still carries the full code.
        if (plain != key::up && plain != key::down) {
            return false;
        }
        step(plain == key::up ? 1 : -1, code);
        return true;
    }

    std::string screenValue() const override {
        return w() ? fromQt(w()->edit()->text()) : state_.value;
    }
    bool modified() const override { return w() != nullptr && w()->edit()->isModified(); }
    void setUnmodified() override {
        if (w()) {
            w()->edit()->setModified(false);
        }
    }
    void typeText(const std::string& text) override {
        if (w()) {
            w()->edit()->setText(toQt(text));
            w()->edit()->setModified(true);
        }
    }
    std::string shown() const override {
        const std::string screen = screenValue();
        // Where the screen text differs from the model's value only in blanks, the model's value
        // is reported.
        return sameButBlanks(state_.value, screen) ? state_.value : screen;
    }

protected:
    void applyTo(StepBox& box, const ControlState&, bool first) override {
        box.setReadOnly(state_.readOnly);
        box.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The text is written only on the first apply or when it differs; the modified flag is
        // cleared on every apply.
        if (const QString shown = shownValue(state_.value); first || box.edit()->text() != shown) {
            box.edit()->setText(shown);
        }
        box.edit()->setModified(false);
    }

private:
    void step(int steps, int code) {
        if (applying() || w() == nullptr || state_.readOnly) {
            return;
        }
        // For example, screen "8" with step 5 and one step up gives 13, which a range of 0..10
        // clamps to 10. With rangeHigh not above rangeLow there is no clamping.
        long long value = rt::valInteger(screenValue()) + steps * state_.step;
        if (state_.rangeHigh > state_.rangeLow) {
            value = std::clamp(value, state_.rangeLow, state_.rangeHigh);
        }
        const std::string text = rt::numberText(value);
        w()->edit()->setText(toQt(text));
        // The box shows the stepped value as unmodified text; the change reaches the procedure as
        // a NewSelection event carrying the value.
        w()->edit()->setModified(false);
        setLocalValue(text);
        rt::ui::Event selection = window().eventFor(EventKind::NewSelection, id());
        selection.hasValue = true;
        selection.value = text;
        selection.key = code;
        window().post(std::move(selection));
    }
};

} // namespace

ControlViewPtr makeSpinView(WindowView& window, const ControlState& state) {
    return std::make_unique<SpinView>(window, state);
}

} // namespace rt::qt
