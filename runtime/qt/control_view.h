#pragma once

// One control of a window as Qt widgets, on the GUI thread. A view keeps the state that the
// model last sent and shows it; the user's actions on its widgets go to its window view,
// which turns them into events for the procedure thread.

#include "runtime/ui/control_state.h"
#include "runtime/ui/control_tree.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

namespace rt::qt {

class WindowView;

class ControlView {
public:
    ControlView(WindowView& window, const rt::ui::ControlState& state);
    virtual ~ControlView();
    ControlView(const ControlView&) = delete;
    ControlView& operator=(const ControlView&) = delete;

    int id() const noexcept { return state_.id; }
    const rt::ui::ControlState& state() const noexcept { return state_; }
    WindowView& window() const noexcept { return window_; }

    // Takes the model's new state of the control and shows it.
    void update(const rt::ui::ControlState& state);

    // The widget placed at the control's position; nullptr for controls on the menu bar or
    // the toolbar and for tabs, which live inside another widget.
    virtual QWidget* widget() const = 0;
    // The widget that takes the keyboard focus.
    virtual QWidget* focusTarget() const { return widget(); }

    // Shows the control visible and usable or not (its own state and its parents').
    virtual void setShown(bool visible, bool enabled);

    // Editable controls: the text on the screen and whether the user changed it since the
    // model last set it.
    virtual std::string screenValue() const { return state_.value; }
    virtual bool modified() const { return false; }
    virtual void setUnmodified() {}
    // Puts a text on the screen as the user's typing would (the driver's "type").
    virtual void typeText(const std::string& text);
    // The focus came to the control by a key (an entry selects its text, so that typing
    // replaces it, also a text the program puts there before the user types) or by the
    // mouse (the caret stays where the click put it).
    virtual void entered(bool /*byKey*/) {}

    // What the control shows, read from its widgets (the driver's "expect"); the model's
    // form of the text when the widget shows the same text without its padding.
    virtual std::string shown() const;

    // Lays out its inner widgets after the control got a new size.
    virtual void placed() {}

    // Shows what depends on other controls (a radio's check, a sheet's tabs, a prompt's
    // buddy), after every change of the window's controls.
    virtual void relate(const rt::ui::ControlTree&) {}

    // A navigation key (arrows, pages, Home, End) on the focused control: true when the
    // control used it (a list moves or scrolls, a spin box steps, a radio passes on).
    virtual bool key(int /*code*/) { return false; }

    // Lists, drop lists and combos: the user chooses a row (1-based) with a key or mouse
    // button (its code); false for controls without rows or a row that is not there.
    virtual bool chooseRow(int /*row*/, int /*code*/) { return false; }
    // Drop lists and combos: a person opens the drop-down with the mouse and chooses the row
    // (1-based) there; false when that cannot be done.
    virtual bool chooseRowByMouse(int /*row*/) { return false; }
    // The rows as they show, cells joined by "|" (columns of no width left out).
    virtual std::vector<std::string> rowTexts() const { return {}; }

    // The user's click on a button, check box, radio or menu item (also Space on it).
    virtual bool click() { return false; }
    // The same press as a person makes it with the mouse (person_input.h): a click on the
    // middle of the control's widget, or on its place in the menus, toolbar or tab bar;
    // false when there is nothing to click (hidden, disabled, no such place).
    virtual bool pressByMouse();

    // The control's value as the user's action left it, before the model answers.
    void setLocalValue(std::string value) { state_.value = std::move(value); }
    void setLocalChecked(bool on) { state_.checked = on; }
    void setLocalSelected(int row) { state_.list.selected = row; }

    // Runs inside the view's own updates, so that signals of its widgets are not taken for
    // the user's actions.
    bool applying() const noexcept { return applying_; }

protected:
    // Shows the state; `first` on the first call (the control was just made), with `old`
    // the state shown before.
    virtual void apply(const rt::ui::ControlState& old, bool first) = 0;

    // Marks a widget as this control's, so that focus and input on it find the control.
    void own(QWidget* widget) const;

    rt::ui::ControlState state_;

private:
    WindowView& window_;
    bool applying_ = false;
    bool applied_ = false;
};

// Makes the view of a control of the kind that the state gives.
std::unique_ptr<ControlView> makeControlView(WindowView& window, const rt::ui::ControlState& state);

// The model's text as the widget would show it (trailing blanks dropped), and whether a
// widget's text is the model's text but for blanks around it.
QString shownValue(const std::string& value);
bool sameButBlanks(const std::string& model, const std::string& screen);

} // namespace rt::qt
