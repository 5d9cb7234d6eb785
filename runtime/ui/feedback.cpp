/*
 * Forwards beeps and wait-cursor changes to the current backend. WaitCursor counts its nesting per
 * thread, so the first one turns the cursor on and the last one off.
 */
#include "runtime/ui/feedback.h"

#include "runtime/core/thread.h"
#include "runtime/ui/backend.h"

namespace rt::ui {

namespace {
// The count is thread_local, so each thread nests on its own.
thread_local int waitCursorDepth = 0;
} // namespace

void beep(int sound) {
    backend().beep(sound);
}

void setWaitCursor(bool on) {
    backend().waitCursor(currentThreadId(), on);
}

WaitCursor::WaitCursor() {
    if (waitCursorDepth++ == 0) {
        setWaitCursor(true);
    }
}

WaitCursor::~WaitCursor() {
    if (--waitCursorDepth == 0) {
        setWaitCursor(false);
    }
}

} // namespace rt::ui
