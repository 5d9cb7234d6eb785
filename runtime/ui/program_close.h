#pragma once

// Closing the program from its main window. The main window's thread asks every open window
// of every other procedure thread to close, as its close box would, and waits until those
// threads have ended: each window handles the request as it handles its close box (a form
// with changes asks whether to save them, and may stay open), so no typed work is dropped and
// no thread is cut off in the middle of its work.

#include "runtime/core/thread.h"
#include "runtime/ui/event.h"

#include <memory>

namespace rt::ui {

class ThreadEvents;

// Asks the newest open window of every other procedure thread to close, as its close box
// would; when a window of such a thread closes and the thread has another one open (the
// window that called it), that one is asked next, and so is a window that opens on another
// thread meanwhile. Waits idle until every other procedure thread has ended (true) or a window
// refused to close (false: the program goes on; windows that closed meanwhile stay closed).
// Call it on the main window's thread when its close box is pressed.
bool closeOtherThreadsWindows();

// The close box of `window` (the main window) while windows that its own thread called are
// open over it (a list and its form, called from the main window's menu): asks the newest of
// them to close, as its close box would; each one that closes passes the request on to the
// one below it, down to `window` itself, which is then asked as its own close box asks. A
// window that refuses (a form whose user keeps the changes) ends it there.
void closeDownTo(WindowId window, rt::ThreadId thread);

// For the window model: an open window of a thread, its closing, and a close request that its
// procedure refused (cycled).
void noteWindowOpened(WindowId window, const std::shared_ptr<ThreadEvents>& events);
void noteWindowClosed(WindowId window, rt::ThreadId thread);
void noteCloseRefused(rt::ThreadId thread);

} // namespace rt::ui
