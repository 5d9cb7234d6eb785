#pragma once

// Events that a window procedure takes from its loop one at a time.

#include "runtime/ui/geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt::ui {

using WindowId = std::uint64_t;

enum class EventKind : std::uint8_t {
    OpenWindow,    // the window has opened (always the first event)
    CloseWindow,   // the user (or the program) asks to close the window
    GainFocus,     // the window became the active window again
    Sized,         // the window got a new size (rect)
    Accepted,      // a control was completed: value entered, button or item pressed
    Selected,      // the user gave a control the focus
    NewSelection,  // a list, drop list, spin box or sheet has a new selection
    ScrollUp,      // immediate list: one row up
    ScrollDown,    // immediate list: one row down
    PageUp,        // immediate list: one page up
    PageDown,      // immediate list: one page down
    ScrollTop,     // immediate list: to the first row
    ScrollBottom,  // immediate list: to the last row
    ScrollDrag,    // the list's scroll-bar thumb was dragged (thumb: 0 to 100)
    HeaderPressed, // a click on a list's column header (column)
    AlertKey,      // an alerted key was pressed on a control or the window (key)
    Rejected,      // a value typed into a control does not fit its picture or range
    Timer,         // the window's timer
    TabChanging,   // the user chose another tab of a sheet (row: the tab), before it changes
    Expanded,      // a tree list: the expander of a collapsed node was clicked (row)
    Contracted,    // a tree list: the expander of an unfolded node was clicked (row)
    User,          // an event that the program posted (code)
};

struct Event {
    EventKind kind = EventKind::User;
    WindowId window = 0;
    int control = 0;         // 0: an event of the window itself
    int key = 0;             // AlertKey, NewSelection from the mouse: the key code
    char character = 0;      // AlertKey of a typed character: its Windows-1250 byte
    int code = 0;            // User: the program's own event code
    int row = 0;             // NewSelection, Expanded, Contracted: the list's row (1-based);
                             // TabChanging: the tab
    int column = 0;          // HeaderPressed and mouse keys on a list: the column
    int thumb = 0;           // ScrollDrag: 0 to 100
    bool hasValue = false;   // the event carries the control's new screen value
    std::string value;       // Accepted, Rejected: the screen text; Check: "1" or "0"
    Rect rect;               // Sized: the window's new position and size
    bool needsFocus = false; // dropped unless the control still has the focus when taken
    bool fromUser = true;    // false for events that the program posted
    // Accepted: the text was left by closing the window (Esc, the close box). Its value is
    // taken, so that it counts as a change, but the program is not handed the event: closing
    // starts nothing (no lookup, no check of the field).
    bool byClosing = false;
    // Selected by the user: how many of the program's own focus moves the window showed when
    // the user moved the focus (WindowProps::focusMoves); unknown when not given.
    std::optional<std::uint64_t> focusMovesShown;
    // The backend's running number of the events it sent to the window (0: not counted).
    std::uint64_t input = 0;
};

std::string_view eventName(EventKind kind) noexcept;

} // namespace rt::ui
