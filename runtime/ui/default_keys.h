#pragma once

// What a key does before a window's own handling, the same on every backend: whether the
// procedure takes it as an alerted key, and what Enter and Space do on the focused control.
// The backends carry out the action on their own controls.

#include "runtime/ui/control_state.h"
#include "runtime/ui/control_tree.h"
#include "runtime/ui/window_state.h"

namespace rt::ui {

// The key types its character: a printable one, without Ctrl or Alt.
bool typesCharacter(int code, char character) noexcept;

// The procedure takes the key (an alerted key of the focused control or of the window, or
// any typed character on a control that alerts characters); `focused` may be null.
bool isAlertedKey(int code, bool typed, const ControlState* focused, const WindowProps& window);

// PgUp, PgDn, End, Home and the arrows, with or without Shift or Ctrl (not with Alt).
bool isMovingKey(int code) noexcept;

// Space presses a check box, a button or a radio.
bool pressedBySpace(ControlKind kind) noexcept;

// A multi-line text takes Enter as a new line.
bool isMultiLine(const ControlState& control) noexcept;

// What Enter does on the focused control.
enum class EnterAction {
    Accept,           // the control is accepted (a button, a list without a default button)
    NewLine,          // a multi-line text takes a new line
    LeaveThenDefault, // an edited control is left, then the default button is pressed
    DefaultButton,    // the default button is pressed
};
EnterAction enterAction(const ControlState& focused, const ControlTree& tree);

} // namespace rt::ui
