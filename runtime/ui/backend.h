#pragma once

// The interface between the window model and what shows it. The model lives on its
// procedure thread; a backend receives the model's changes (always on the owning procedure
// thread, which holds the runtime lock) and must not block on its own user: it mirrors the
// model into something a person or a test can see, and sends the user's actions back as
// events (with the control's new value) into the owning thread's queue
// (WindowSnapshot::events). Requests (message boxes, pop-up menus, dialogs) are answered the
// same way, through Request::events->answer().
//
// Rules that every backend keeps:
// - A window accepts user actions only while it is the newest open window of its thread and
//   the thread has no open request: a window called on the same thread is modal to it.
// - The user giving a control the focus posts Selected; a focus that returns to a control
//   after a message box or dialog closes, or that the program set, posts nothing.
// - Leaving an edited control (entry, text, spin, combo) by Tab, Shift+Tab or Enter posts
//   Accepted with its screen text; leaving it by the mouse posts Accepted only when the
//   text changed.
// - A key alerted on the focused control or on the window posts AlertKey instead of doing
//   what the key would do.
// - A list in immediate mode does not move its own selection on keys: it posts the scroll
//   events; a click on a row selects it and posts NewSelection.
// - A request to close a window (its close box, Esc, or the program closing down) first
//   leaves the edited control as the mouse does (Accepted when its text changed), then posts
//   CloseWindow: text typed and not yet accepted counts as a change.
// - Esc, unless alerted, is the close box of every window but the frame; it does nothing in
//   a window without a close box.

#include "runtime/ui/requests.h"
#include "runtime/ui/window_state.h"

#include <memory>
#include <vector>

namespace rt::ui {

class Backend {
public:
    virtual ~Backend() = default;

    virtual void windowOpened(WindowSnapshot window) = 0;
    virtual void windowChanged(WindowId window, WindowProps props) = 0;
    virtual void controlsChanged(WindowId window, std::vector<ControlState> controls) = 0;
    virtual void controlsRemoved(WindowId window, std::vector<int> ids) = 0;
    virtual void windowClosed(WindowId window) = 0;

    // The program presses a key in its window, as if the user had (the key goes to the
    // control that has the focus).
    virtual void keyPressed(WindowId window, int key, char character) = 0;

    // The program asks the window to close as its close box would (the program closing
    // down). `events` is the window's thread's queue, for a window the backend has no longer.
    virtual void closeAsked(WindowId window, const std::shared_ptr<ThreadEvents>& events);

    // Shows a message box, pop-up menu or dialog; the answer comes back through
    // request.events->answer(request.id, ...).
    virtual void requestOpened(Request request) = 0;

    // The window's thread has handled the backend's events up to `input` (Event::input) and
    // is going to wait for its next one; every change it made before was sent first.
    virtual void inputTaken(WindowId window, std::uint64_t input) {
        static_cast<void>(window);
        static_cast<void>(input);
    }

    virtual void beep(int sound) = 0;
    virtual void waitCursor(std::uint64_t thread, bool on) = 0;
};

// The backend of the process. Set it before the first window opens; without one, a headless
// backend is made at first use.
void setBackend(std::shared_ptr<Backend> backend);
Backend& backend();
std::shared_ptr<Backend> currentBackend();

} // namespace rt::ui
