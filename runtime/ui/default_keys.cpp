/*
 * Pure decisions about a key press and the focused control that every backend shares: whether the
 * key types a character, is alerted, moves, or presses a control, and what Enter does. enterAction
 * consults the tree only for the window's default button.
 */
#include "runtime/ui/default_keys.h"

#include "runtime/ui/keys.h"

namespace rt::ui {

bool typesCharacter(int code, char character) noexcept {
    // The byte is read as unsigned, so Windows-1250 letters at 128 and above count as printable;
    // control characters below 32 do not.
    return static_cast<unsigned char>(character) >= 32 && !key::hasCtrl(code) && !key::hasAlt(code);
}

bool isAlertedKey(int code, bool typed, const ControlState* focused, const WindowProps& window) {
    // `typed` matters only on a focused control that alerts characters. The window's own alerted
    // keys apply even when nothing has the focus.
    const bool alertedOnControl = focused != nullptr && (focused->alertedKeys.contains(code) ||
                                                         (typed && focused->alertCharacters));
    return alertedOnControl || window.alertedKeys.contains(code);
}

bool isMovingKey(int code) noexcept {
    const int plain = key::base(code);
    // The plain key must lie in the range of key codes from pgUp to down.
    return plain >= key::pgUp && plain <= key::down && !key::hasAlt(code);
}

bool pressedBySpace(ControlKind kind) noexcept {
    return kind == ControlKind::Check || kind == ControlKind::Button || kind == ControlKind::Radio;
}

bool isMultiLine(const ControlState& control) noexcept {
    return control.kind == ControlKind::Text && !control.singleLine;
}

EnterAction enterAction(const ControlState& focused, const ControlTree& tree) {
    // The order matters: a button accepts before any other test, and the multi-line check comes
    // before isEditable, so a multi-line text gets a new line instead of being left.
    if (focused.kind == ControlKind::Button) {
        return EnterAction::Accept;
    }
    if (isMultiLine(focused)) {
        return EnterAction::NewLine;
    }
    if (isEditable(focused.kind)) {
        return EnterAction::LeaveThenDefault;
    }
    // A list's Enter is the default button's when the window has one, else the list's own.
    if (focused.kind == ControlKind::List && tree.defaultButton() == nullptr) {
        return EnterAction::Accept;
    }
    return EnterAction::DefaultButton;
}

} // namespace rt::ui
