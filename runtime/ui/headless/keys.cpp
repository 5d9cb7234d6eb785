// The headless backend: what keys do, alerted or by default on each kind of control.

#include "runtime/ui/keys.h"

#include "runtime/core/text.h"
#include "runtime/ui/default_keys.h"
#include "runtime/ui/headless/backend.h"
#include "runtime/ui/list_keys.h"
#include "runtime/ui/thread_events.h"

#include <algorithm>

namespace rt::ui {

namespace {

// Ctrl and Alt combinations never count; of the rest only letters A to Z, digits and space do, so
// Ctrl+A is no character key while A is.
bool isCharacterKey(int key) noexcept {
    const int plain = key::base(key);
    return !key::hasCtrl(key) && !key::hasAlt(key) &&
           ((plain >= 'A' && plain <= 'Z') || (plain >= '0' && plain <= '9') ||
            plain == key::space);
}

} // namespace

void HeadlessBackend::processKey(MirrorWindow& window, int code, char character) {
    // A key sent without a character gets one from its code: the letter A key yields 'A' (upper
    // case, from the base code), and the decimal key yields key::decimalCharacter.
    if (character == 0 && isCharacterKey(code)) {
        character = static_cast<char>(key::base(code));
    } else if (character == 0 && code == key::decimal) {
        character = key::decimalCharacter;
    }
    const auto found = window.controls.find(window.props.focus);
    // focused is null when no control has the focus or the focus id is unknown; the alert event
    // still names props.focus.
    MirrorControl* focused = found == window.controls.end() ? nullptr : &found->second;
    const bool typed = typesCharacter(code, character);
    // Keys are tried in a fixed order: an alerted key only raises AlertKey, then a tab choice,
    // then a drop list's row by character, and only then the default action.
    if (isAlertedKey(code, typed, focused != nullptr ? &focused->state : nullptr, window.props)) {
        Event alert = eventFor(window, EventKind::AlertKey, window.props.focus);
        alert.key = code;
        // The character goes with the alert only when the key types one.
        alert.character = typed ? character : 0;
        post(window, std::move(alert));
        return;
    }
    if (chooseTabByKey(window, code) ||
        chooseRowByCharacter(window, focused, code, typed ? character : 0)) {
        return;
    }
    defaultKey(window, focused, code, typed ? character : 0);
}

void HeadlessBackend::defaultKey(MirrorWindow& window, MirrorControl* focused, int code,
                                 char character) {
    if (code == key::esc) {
        // Esc closes only windows with a close box that are not frames; on a frame it does
        // nothing.
        if (window.props.systemMenu && window.props.kind != WindowKind::Frame) {
            closeLocked(window);
        }
    } else if (code == key::tab || code == key::shiftTab) {
        tabKey(window, code == key::tab);
    } else if (focused == nullptr) {
        if (code == key::enter) {
            pressDefaultButton(window);
        }
    } else {
        controlKey(window, *focused, code, character);
    }
}

void HeadlessBackend::tabKey(MirrorWindow& window, bool forward) {
    // The focused control is left by key even when no other stop follows, so an editable control
    // posts Accepted on each Tab.
    leave(window, true);
    const int next = treeOf(window).nextTabStop(window.props.focus, forward);
    // nextTabStop returning 0 or the same control leaves the focus where it is and posts no
    // Selected.
    if (next != 0 && next != window.props.focus) {
        window.props.focus = next;
        post(window, eventFor(window, EventKind::Selected, next));
    }
}

void HeadlessBackend::controlKey(MirrorWindow& window, MirrorControl& focused, int code,
                                 char character) {
    if (code == key::enter) {
        enterKey(window, focused);
    } else if (code == key::shiftEnter) {
        // Shift+Enter adds a line break only in multi-line controls; elsewhere it is dropped.
        if (isMultiLine(focused.state)) {
            appendTyped(focused, "\r\n");
        }
    } else if (code == key::space && pressedBySpace(focused.state.kind)) {
        pressLocked(window, focused);
    } else if (isMovingKey(code)) {
        movingKey(window, focused, code);
    } else {
        typeKey(focused, code, character);
    }
}

void HeadlessBackend::enterKey(MirrorWindow& window, MirrorControl& focused) {
    // enterAction picks the case from the control and the window tree; LeaveThenDefault posts the
    // control's Accepted before the default button's.
    switch (enterAction(focused.state, treeOf(window))) {
    case EnterAction::Accept:
        post(window, eventFor(window, EventKind::Accepted, focused.state.id));
        break;
    case EnterAction::NewLine:
        appendTyped(focused, "\r\n");
        break;
    case EnterAction::LeaveThenDefault:
        leave(window, true);
        pressDefaultButton(window);
        break;
    case EnterAction::DefaultButton:
        pressDefaultButton(window);
        break;
    }
}

void HeadlessBackend::movingKey(MirrorWindow& window, MirrorControl& focused, int code) {
    const int plain = key::base(code);
    const bool upOrDown = plain == key::up || plain == key::down;
    // back is true for Up and Left; for a spin it is passed as up, so the Up arrow adds the step.
    const bool back = plain == key::up || plain == key::left;
    switch (focused.state.kind) {
    case ControlKind::List:
        listKey(window, focused, code);
        break;
    case ControlKind::DropList:
    case ControlKind::Combo:
        if (upOrDown) {
            stepDropList(window, focused, back, code);
        }
        break;
    case ControlKind::Spin:
        if (upOrDown) {
            stepSpin(window, focused, back, code);
        }
        break;
    case ControlKind::Radio:
        // Radios take all four arrows: Down and Right move forward, Up and Left back.
        if (upOrDown || plain == key::left || plain == key::right) {
            moveRadio(window, focused, !back);
        }
        break;
    default:
        break;
    }
}

void HeadlessBackend::stepDropList(MirrorWindow& window, MirrorControl& list, bool back, int code) {
    const auto& state = list.state;
    // No wrap at the ends: with row 1 chosen, Up gives row 0 and nothing happens; with selected 0,
    // Down chooses row 1.
    const int row = state.list.selected + (back ? -1 : 1);
    if (row >= 1 && row <= static_cast<int>(state.list.rows.size())) {
        chooseRowLocked(window, list, row, code);
    }
}

void HeadlessBackend::stepSpin(MirrorWindow& window, MirrorControl& spin, bool up, int code) {
    auto& state = spin.state;
    // Example: value "5", step 2, range 0 to 6: Up gives 7, clamped to 6. With rangeHigh not above
    // rangeLow no clamping is done.
    long long value = rt::valInteger(state.value) + (up ? state.step : -state.step);
    if (state.rangeHigh > state.rangeLow) {
        value = std::clamp(value, state.rangeLow, state.rangeHigh);
    }
    state.value = rt::numberText(value);
    Event selection = eventFor(window, EventKind::NewSelection, state.id);
    selection.hasValue = true;
    selection.value = state.value;
    selection.key = code;
    post(window, std::move(selection));
}

void HeadlessBackend::typeKey(MirrorControl& focused, int code, char character) {
    auto& state = focused.state;
    if (!isEditable(state.kind) || state.readOnly) {
        return;
    }
    // Backspace drops the last character of the clipped value; on an empty value it removes
    // nothing but still marks the control modified.
    if (code == key::backspace) {
        state.value = std::string(rt::clip(state.value));
        if (!state.value.empty()) {
            state.value.pop_back();
        }
        focused.modified = true;
    } else if (character != 0) {
        appendTyped(focused, std::string(1, character));
    }
}

void HeadlessBackend::listKey(MirrorWindow& window, MirrorControl& list, int code) {
    auto& state = list.state;
    // Immediate lists keep their selection: a key only posts the scroll event kind that
    // immediateListScroll maps it to, if any.
    if (state.immediate) {
        if (const auto kind = immediateListScroll(code)) {
            post(window, eventFor(window, *kind, state.id));
        }
        return;
    }
    const int rows = static_cast<int>(state.list.rows.size());
    if (rows == 0) {
        return;
    }
    const auto row = listRowAfterKey(code, state.list.selected, rows, state.list.items);
    // Moving onto the row already chosen posts nothing.
    if (row && *row != state.list.selected) {
        chooseRowLocked(window, list, *row, code);
    }
}

void HeadlessBackend::chooseRowLocked(MirrorWindow& window, MirrorControl& list, int row, int code,
                                      int column) {
    auto& state = list.state;
    // row is 1-based and must lie within the rows: for kinds other than List it indexes rows
    // directly.
    state.list.selected = row;
    Event selection = eventFor(window, EventKind::NewSelection, state.id);
    selection.row = row;
    selection.key = code;
    // Only mouse codes record the column and the mouse positions; keyboard choices leave them as
    // they were.
    if (key::isMouse(code)) {
        selection.column = column;
        state.list.mouseDownRow = state.list.mouseUpRow = row;
        state.list.mouseDownColumn = state.list.mouseUpColumn = column;
    }
    post(window, std::move(selection));
    // Other row kinds, such as drop lists and combos, also take the value column's cell as their
    // value and post Accepted after NewSelection; a row too short for that column gives an empty
    // value.
    if (state.kind != ControlKind::List) {
        const auto column = static_cast<std::size_t>(std::max(1, state.list.valueColumn));
        const auto& cells = state.list.rows[static_cast<std::size_t>(row - 1)].cells;
        state.value = column <= cells.size() ? cells[column - 1].text : std::string{};
        post(window, eventFor(window, EventKind::Accepted, state.id));
    }
}

void HeadlessBackend::moveRadio(MirrorWindow& window, MirrorControl& radio, bool forward) {
    const auto tree = treeOf(window);
    std::vector<const ControlState*> radios;
    // Candidates are the visible, enabled radios under the same parent, in tree.children order.
    for (const auto* control : tree.children(radio.state.parent)) {
        if (control->kind == ControlKind::Radio && tree.visible(*control) &&
            tree.enabled(*control)) {
            radios.push_back(control);
        }
    }
    const auto at = std::find(radios.begin(), radios.end(), &radio.state);
    if (at == radios.end() || radios.size() < 2) {
        return;
    }
    const auto index = static_cast<std::size_t>(at - radios.begin());
    // Moving wraps: with 3 radios and index 0, going back gives (0 + 2) % 3 = 2, the last one; a
    // radio not among them, or fewer than two, stays put.
    const auto next = radios[(index + (forward ? 1 : radios.size() - 1)) % radios.size()];
    // Pressing the next radio focuses it and writes its value to the parent, as a click would.
    pressLocked(window, controlLocked(window, next->id));
}

void HeadlessBackend::pressDefaultButton(MirrorWindow& window) {
    // The default button's Accepted is posted without moving the focus; with no default button
    // nothing happens.
    if (const auto* button = treeOf(window).defaultButton()) {
        post(window, eventFor(window, EventKind::Accepted, button->id));
    }
}

} // namespace rt::ui
