#include "runtime/ui/program_close.h"

#include "runtime/ui/thread_events.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace rt::ui {

namespace {

struct OpenWindow {
    WindowId id = 0;
    std::shared_ptr<ThreadEvents> events;
};

// The open windows of every thread (oldest first) and the state of a close in progress.
struct OpenWindows {
    std::mutex mutex;
    std::map<rt::ThreadId, std::vector<OpenWindow>> byThread;
    bool closing = false;
    rt::ThreadId closer = 0; // the thread that closes the program
    bool refused = false;
};

OpenWindows& openWindows() {
    // Never destroyed: threads may still close windows while the process ends.
    static OpenWindows& instance = *new OpenWindows;
    return instance;
}

// Asks `window` to close as its close box would.
void askToClose(const OpenWindow& window) {
    Event event;
    event.kind = EventKind::CloseWindow;
    event.window = window.id;
    window.events->post(std::move(event));
}

} // namespace

void noteWindowOpened(WindowId window, const std::shared_ptr<ThreadEvents>& events) {
    auto& windows = openWindows();
    const std::lock_guard lock(windows.mutex);
    const OpenWindow opened{window, events};
    windows.byThread[events->thread()].push_back(opened);
    if (windows.closing && events->thread() != windows.closer) {
        askToClose(opened);
    }
}

void noteWindowClosed(WindowId window, rt::ThreadId thread) {
    auto& windows = openWindows();
    const std::lock_guard lock(windows.mutex);
    const auto found = windows.byThread.find(thread);
    if (found == windows.byThread.end()) {
        return;
    }
    auto& list = found->second;
    const bool wasNewest = !list.empty() && list.back().id == window;
    std::erase_if(list, [window](const OpenWindow& open) { return open.id == window; });
    if (list.empty()) {
        windows.byThread.erase(found);
        return;
    }
    if (wasNewest && windows.closing && thread != windows.closer) {
        askToClose(list.back());
    }
}

void noteCloseRefused(rt::ThreadId thread) {
    auto& windows = openWindows();
    rt::ThreadId closer = 0;
    {
        const std::lock_guard lock(windows.mutex);
        if (!windows.closing || thread == windows.closer) {
            return;
        }
        windows.closing = false;
        windows.refused = true;
        closer = windows.closer;
    }
    rt::markThreadBusy(closer); // wakes the closing thread's wait
}

bool closeOtherThreadsWindows() {
    auto& windows = openWindows();
    const rt::ThreadId self = rt::currentThreadId();
    {
        const std::lock_guard lock(windows.mutex);
        windows.closing = true;
        windows.closer = self;
        windows.refused = false;
        for (const auto& [thread, list] : windows.byThread) {
            if (thread != self && !list.empty()) {
                askToClose(list.back());
            }
        }
    }
    const std::size_t own = rt::isProcedureThread() ? 1 : 0;
    bool refused = false;
    rt::waitIdleUntil([&] {
        {
            const std::lock_guard lock(windows.mutex);
            refused = windows.refused;
        }
        return refused || rt::liveThreadCount() == own;
    });
    const std::lock_guard lock(windows.mutex);
    windows.closing = false;
    windows.refused = false;
    return !refused;
}

} // namespace rt::ui
