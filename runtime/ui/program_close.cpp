#include "runtime/ui/program_close.h"

#include "runtime/ui/backend.h"
#include "runtime/ui/thread_events.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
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
    // Per thread: the window down to which its windows are being closed (closeDownTo).
    std::map<rt::ThreadId, WindowId> downTo;
};

OpenWindows& openWindows() {
    // Never destroyed: threads may still close windows while the process ends.
    static OpenWindows& instance = *new OpenWindows;
    return instance;
}

// Asks `window` to close as its close box would: through the backend, which first hands on
// what the user typed into the window and has not yet left. Called with no lock held.
void askToClose(const OpenWindow& window) {
    currentBackend()->closeAsked(window.id, window.events);
}

} // namespace

void noteWindowOpened(WindowId window, const std::shared_ptr<ThreadEvents>& events) {
    auto& windows = openWindows();
    const OpenWindow opened{window, events};
    bool ask = false;
    {
        const std::lock_guard lock(windows.mutex);
        windows.byThread[events->thread()].push_back(opened);
        ask = (windows.closing && events->thread() != windows.closer) ||
              windows.downTo.contains(events->thread());
    }
    if (ask) {
        askToClose(opened);
    }
}

void noteWindowClosed(WindowId window, rt::ThreadId thread) {
    auto& windows = openWindows();
    std::optional<OpenWindow> next;
    {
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
            windows.downTo.erase(thread);
            return;
        }
        const auto down = windows.downTo.find(thread);
        if (wasNewest && down != windows.downTo.end()) {
            next = list.back();
            if (next->id == down->second) {
                windows.downTo.erase(down); // the last one: it closes as its close box does
            }
        } else if (wasNewest && windows.closing && thread != windows.closer) {
            next = list.back();
        }
    }
    if (next) {
        askToClose(*next);
    }
}

void noteCloseRefused(rt::ThreadId thread) {
    auto& windows = openWindows();
    rt::ThreadId closer = 0;
    {
        const std::lock_guard lock(windows.mutex);
        windows.downTo.erase(thread);
        if (!windows.closing || thread == windows.closer) {
            return;
        }
        windows.closing = false;
        windows.refused = true;
        closer = windows.closer;
    }
    rt::markThreadBusy(closer); // wakes the closing thread's wait
}

void closeDownTo(WindowId window, rt::ThreadId thread) {
    auto& windows = openWindows();
    std::optional<OpenWindow> newest;
    {
        const std::lock_guard lock(windows.mutex);
        const auto found = windows.byThread.find(thread);
        if (found == windows.byThread.end() || found->second.empty() ||
            std::none_of(found->second.begin(), found->second.end(),
                         [window](const OpenWindow& open) { return open.id == window; })) {
            return;
        }
        newest = found->second.back();
        if (newest->id != window) {
            windows.downTo[thread] = window;
        }
    }
    askToClose(*newest);
}

bool closeOtherThreadsWindows() {
    auto& windows = openWindows();
    const rt::ThreadId self = rt::currentThreadId();
    std::vector<OpenWindow> newest;
    {
        const std::lock_guard lock(windows.mutex);
        windows.closing = true;
        windows.closer = self;
        windows.refused = false;
        for (const auto& [thread, list] : windows.byThread) {
            if (thread != self && !list.empty()) {
                newest.push_back(list.back());
            }
        }
    }
    for (const OpenWindow& window : newest) {
        askToClose(window);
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
