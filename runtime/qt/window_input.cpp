// The user's actions on a window view as events for the window's thread: focus, leaving an
// edited control, keys with their default actions, the default button and the close box.

#include "runtime/qt/control_view.h"
#include "runtime/qt/gui_host.h"
#include "runtime/qt/person_input.h"
#include "runtime/qt/qt_keys.h"
#include "runtime/qt/window_view.h"
#include "runtime/ui/default_keys.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/program_close.h"
#include "runtime/ui/thread_events.h"

#include <QCoreApplication>
#include <QWidget>
#include <algorithm>

namespace rt::qt {

using rt::ui::ControlKind;
using rt::ui::EventKind;
namespace key = rt::ui::key;

namespace {

bool isCharacterKey(int code) noexcept {
    const int plain = key::base(code);
    return !key::hasCtrl(code) && !key::hasAlt(code) &&
           ((plain >= 'A' && plain <= 'Z') || (plain >= '0' && plain <= '9') ||
            plain == key::space);
}

} // namespace

rt::ui::Event WindowView::eventFor(EventKind kind, int control) const {
    rt::ui::Event event;
    event.kind = kind;
    event.window = id_;
    event.control = control;
    event.fromUser = true;
    return event;
}

void WindowView::post(rt::ui::Event event) {
    // The user's input is counted until the thread has handled it (held_input.cpp); the
    // window's own size and timer ticks are not input that later keys depend on.
    if (event.kind != EventKind::Timer && event.kind != EventKind::Sized &&
        event.kind != EventKind::GainFocus) {
        event.input = ++sentInput_;
    }
    if (event.kind == EventKind::Selected) {
        event.focusMovesShown = props_.focusMoves;
    }
    host_.countPost();
    events_->post(std::move(event));
}

void WindowView::post(EventKind kind, int control) {
    post(eventFor(kind, control));
}

void WindowView::giveWidgetFocus(int control, FocusMove move) {
    ControlView* view = this->control(control);
    QWidget* target = view != nullptr ? view->focusTarget() : nullptr;
    if (target == nullptr || !target->isEnabled()) {
        return;
    }
    // The style draws the focus frame of a button, check box or radio only in a window whose
    // focus the keyboard moved: every window shows where its focus is, whatever moved it.
    target->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    if (!target->hasFocus()) {
        target->setFocus(move == FocusMove::ByKey ? Qt::TabFocusReason : Qt::OtherFocusReason);
    }
    if (move != FocusMove::Back) {
        view->entered(move == FocusMove::ByKey);
    }
    target->update();
}

void WindowView::leave(bool byKey) {
    leaveField(byKey, false);
}

void WindowView::leaveByClosing() {
    leaveField(false, true);
}

void WindowView::leaveField(bool byKey, bool byClosing) {
    ControlView* focused = control(focus_);
    if (focused == nullptr || !rt::ui::isEditable(focused->state().kind)) {
        return;
    }
    if (byKey || focused->modified()) {
        rt::ui::Event accepted = eventFor(EventKind::Accepted, focused->id());
        accepted.hasValue = true;
        accepted.value = focused->screenValue();
        accepted.byClosing = byClosing;
        focused->setUnmodified();
        post(std::move(accepted));
    }
}

void WindowView::focusByUser(int control, bool byKey) {
    if (focus_ == control) {
        return;
    }
    leave(byKey);
    navigatedByKey_ = false;
    focus_ = control;
    modelFocus_ = control;
    post(EventKind::Selected, control);
    giveWidgetFocus(control, FocusMove::ByMouse); // last: the widget losing it may react
}

void WindowView::pressDefaultButton() {
    if (const auto* button = tree().defaultButton()) {
        post(EventKind::Accepted, button->id);
    }
}

bool WindowView::alertsKey(int code, char character) const {
    const ControlView* focused = control(focus_);
    return rt::ui::isAlertedKey(code, rt::ui::typesCharacter(code, character),
                                focused != nullptr ? &focused->state() : nullptr, props_);
}

bool WindowView::handleKey(int code, char character) {
    navigatedByKey_ = code == key::tab || code == key::shiftTab || code == key::enter;
    ControlView* focused = control(focus_);
    const bool typed = rt::ui::typesCharacter(code, character);
    if (rt::ui::isAlertedKey(code, typed, focused != nullptr ? &focused->state() : nullptr,
                             props_)) {
        rt::ui::Event alert = eventFor(EventKind::AlertKey, focus_);
        alert.key = code;
        alert.character = typed ? character : 0;
        post(std::move(alert));
        return true;
    }
    if (chooseTabByKey(code) || chooseRowByCharacter(code, typed ? character : 0)) {
        return true;
    }
    if (code == key::esc) {
        if (!isFrame()) {
            askClose();
        }
        return true;
    }
    if (code == key::tab || code == key::shiftTab) {
        tabKey(code == key::tab);
        return true;
    }
    if (focused == nullptr) {
        if (code == key::enter) {
            pressDefaultButton();
            return true;
        }
        return false;
    }
    return controlKey(*focused, code);
}

void WindowView::tabKey(bool forward) {
    leave(true);
    const int next = tree().nextTabStop(focus_, forward);
    if (next != 0 && next != focus_) {
        focus_ = next;
        modelFocus_ = next;
        post(EventKind::Selected, next);
        giveWidgetFocus(next, FocusMove::ByKey);
    }
}

bool WindowView::controlKey(ControlView& focused, int code) {
    const auto& state = focused.state();
    const bool editable = rt::ui::isEditable(state.kind);
    if (code == key::enter) {
        return enterKey(focused);
    }
    if (code == key::shiftEnter) {
        return !rt::ui::isMultiLine(state);
    }
    if (code == key::space && rt::ui::pressedBySpace(state.kind)) {
        focused.click();
        return true;
    }
    if (rt::ui::isMovingKey(code)) {
        return focused.key(code) || !editable; // else it moves the cursor of an edited text
    }
    if (editable) {
        return false; // typing
    }
    // Other controls take no typing; the drop-down keys of a drop list still open it.
    const int plain = key::base(code);
    return !(key::hasAlt(code) || plain == key::f1 + 3 || plain == key::esc);
}

bool WindowView::enterKey(ControlView& focused) {
    switch (rt::ui::enterAction(focused.state(), tree())) {
    case rt::ui::EnterAction::Accept:
        post(EventKind::Accepted, focused.id());
        break;
    case rt::ui::EnterAction::NewLine:
        return false; // the widget takes the new line
    case rt::ui::EnterAction::LeaveThenDefault:
        leave(true);
        pressDefaultButton();
        break;
    case rt::ui::EnterAction::DefaultButton:
        pressDefaultButton();
        break;
    }
    return true;
}

void WindowView::pressKey(int code, char character) {
    // As the headless backend does: a letter key types its capital.
    if (character == 0 && isCharacterKey(code)) {
        character = static_cast<char>(key::base(code));
    }
    if (handleKey(code, character)) {
        return;
    }
    // Left to the focused widget, as if typed there.
    ControlView* focused = control(focus_);
    QWidget* target = focused != nullptr ? focused->focusTarget() : root();
    if (target == nullptr) {
        return;
    }
    const auto event = keyPressEvent(code, character);
    forwardingKey_ = true;
    QCoreApplication::sendEvent(target, event.get());
    forwardingKey_ = false;
}

bool WindowView::askClose() {
    if (!props_.systemMenu) {
        return false;
    }
    if (!host_.usable(*this)) {
        // The frame's close box closes the windows its own thread called over it first.
        if (!isFrame() || host_.requestOpenOn(thread_)) {
            return false;
        }
        rt::ui::closeDownTo(id_, thread_);
        return true;
    }
    leaveByClosing(); // text typed and not yet left counts as a change
    post(EventKind::CloseWindow, 0);
    return true;
}

bool WindowView::userClose() {
    if (!props_.systemMenu) {
        return false;
    }
    person::closeBox(root()); // the close event, as the close box gives it
    return true;
}

} // namespace rt::qt
