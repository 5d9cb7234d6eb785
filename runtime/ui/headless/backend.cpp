// The headless backend: the mirror of the models and the waits.

#include "runtime/ui/headless/backend.h"

#include "runtime/ui/thread_events.h"

#include <algorithm>

namespace rt::ui {

// Gives null when the current backend is not the headless one.
std::shared_ptr<HeadlessBackend> headlessBackend() {
    auto backend = currentBackend();
    return std::dynamic_pointer_cast<HeadlessBackend>(backend);
}

// The new window takes its openSequence from the counter it shares with requests, so a later
// window or request always has a higher number. The new window becomes the active one.
void HeadlessBackend::windowOpened(WindowSnapshot window) {
    {
        const Lock lock(mutex_);
        MirrorWindow mirror;
        mirror.id = window.id;
        mirror.thread = window.thread;
        mirror.openSequence = ++sequence_;
        mirror.events = std::move(window.events);
        mirror.props = std::move(window.props);
        for (auto& control : window.controls) {
            const int id = control.id;
            // Controls are keyed by id, so a repeated id keeps the last state.
            mirror.controls[id].state = std::move(control);
        }
        windows_[window.id] = std::move(mirror);
        active_ = window.id;
    }
    changed();
}

void HeadlessBackend::windowChanged(WindowId window, WindowProps props) {
    {
        const Lock lock(mutex_);
        // An update for a window that is not open is dropped silently, unlike the lookups below,
        // which throw.
        const auto found = windows_.find(window);
        if (found != windows_.end()) {
            found->second.props = std::move(props);
        }
    }
    changed();
}

void HeadlessBackend::controlsChanged(WindowId window, std::vector<ControlState> controls) {
    {
        const Lock lock(mutex_);
        const auto found = windows_.find(window);
        if (found != windows_.end()) {
            for (auto& control : controls) {
                // operator[] adds a mirror for an id not seen before. modified is reset because
                // the state now comes from the model.
                auto& mirror = found->second.controls[control.id];
                mirror.state = std::move(control);
                mirror.modified = false;
            }
        }
    }
    changed();
}

void HeadlessBackend::controlsRemoved(WindowId window, std::vector<int> ids) {
    {
        const Lock lock(mutex_);
        const auto found = windows_.find(window);
        if (found != windows_.end()) {
            for (const int id : ids) {
                // Erasing an id that the window lacks does nothing.
                found->second.controls.erase(id);
            }
        }
    }
    changed();
}

void HeadlessBackend::windowClosed(WindowId window) {
    {
        const Lock lock(mutex_);
        const auto found = windows_.find(window);
        if (found == windows_.end()) {
            // Closing a window that is not open returns before changed() is called.
            return;
        }
        const rt::ThreadId thread = found->second.thread;
        windows_.erase(found);
        // Only the active window hands over activation. The window of the same thread with the
        // highest openSequence, which is the most recently opened one still open, becomes active
        // and receives GainFocus. When the thread has none left, active_ stays 0, even if other
        // threads have windows.
        if (active_ == window) {
            active_ = 0;
            // The window under it on the same thread becomes active again.
            MirrorWindow* below = nullptr;
            for (auto& [id, other] : windows_) {
                if (other.thread == thread &&
                    (below == nullptr || other.openSequence > below->openSequence)) {
                    below = &other;
                }
            }
            if (below != nullptr) {
                active_ = below->id;
                post(*below, eventFor(*below, EventKind::GainFocus, 0));
            }
        }
    }
    changed();
}

void HeadlessBackend::keyPressed(WindowId window, int key, char character) {
    {
        const Lock lock(mutex_);
        const auto found = windows_.find(window);
        if (found != windows_.end()) {
            // A key for a window that is not open is dropped.
            processKey(found->second, key, character);
        }
    }
    changed();
}

void HeadlessBackend::requestOpened(Request request) {
    {
        const Lock lock(mutex_);
        requests_.push_back(OpenRequest{std::move(request), ++sequence_});
    }
    changed();
}

void HeadlessBackend::beep(int) {
    const Lock lock(mutex_);
    // The sound is ignored; only the number of beeps is kept.
    ++beeps_;
}

void HeadlessBackend::waitCursor(std::uint64_t thread, bool on) {
    const Lock lock(mutex_);
    // Each thread keeps only its last setting; nesting is counted by WaitCursor, not here.
    waitCursors_[thread] = on;
}

// --- Waiting --------------------------------------------------------------------------

bool HeadlessBackend::waitIdle(std::chrono::milliseconds timeout) const {
    return rt::waitUntilAllIdle(timeout);
}

bool HeadlessBackend::waitUntil(const std::function<bool()>& done,
                                std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        const auto now = std::chrono::steady_clock::now();
        // The remaining time is clamped at 0, so a passed deadline never gives a negative wait.
        const auto left =
            std::max(std::chrono::milliseconds(0),
                     std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now));
        // The threads settle before `done` is tested, so even a timeout of 0 tests `done` once.
        rt::waitUntilAllIdle(left);
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        // Nothing more will happen while every thread is idle, but a thread that is not yet
        // counted (a program starting up) may still come; look again after a change.
        Lock lock(mutex_);
        // Each round sleeps at most 50 ms, or what is left if that is less, and a change wakes it
        // sooner. The lock ends with the iteration, before the next idle wait.
        changed_.wait_for(lock, std::min(left, std::chrono::milliseconds(50)));
    }
}

// --- Looking --------------------------------------------------------------------------

HeadlessBackend::MirrorWindow& HeadlessBackend::windowLocked(WindowId window) {
    const auto found = windows_.find(window);
    if (found == windows_.end()) {
        // Every lookup of a window that is not open throws DriverError.
        throw DriverError("the window is not open");
    }
    return found->second;
}

const HeadlessBackend::MirrorWindow& HeadlessBackend::windowLocked(WindowId window) const {
    const auto found = windows_.find(window);
    if (found == windows_.end()) {
        throw DriverError("the window is not open");
    }
    return found->second;
}

bool HeadlessBackend::usable(const MirrorWindow& window) const {
    for (const auto& [id, other] : windows_) {
        // A window is usable only if no later window of its thread is open and no request is open
        // on that thread. If thread T opened A with sequence 3 and then B with sequence 5, A is
        // not usable.
        if (other.thread == window.thread && other.openSequence > window.openSequence) {
            return false;
        }
    }
    return !requestOpenOn(window.thread);
}

bool HeadlessBackend::requestOpenOn(rt::ThreadId thread) const {
    return std::any_of(requests_.begin(), requests_.end(), [&](const OpenRequest& request) {
        return request.request.thread == thread;
    });
}

HeadlessBackend::MirrorWindow& HeadlessBackend::usableLocked(WindowId id) {
    MirrorWindow& window = windowLocked(id);
    if (!usable(window)) {
        throw DriverError("the window \"" + window.props.caption +
                          "\" takes no input: a window or message of its thread is open over it");
    }
    // Driving a usable window that is not active makes it active and posts GainFocus, as a click
    // on it would.
    if (active_ != id) {
        active_ = id;
        post(window, eventFor(window, EventKind::GainFocus, 0));
    }
    return window;
}

HeadlessBackend::MirrorControl& HeadlessBackend::controlLocked(MirrorWindow& window, int id) {
    const auto found = window.controls.find(id);
    if (found == window.controls.end()) {
        throw DriverError("the window \"" + window.props.caption + "\" has no control " +
                          std::to_string(id));
    }
    return found->second;
}

const HeadlessBackend::MirrorControl& HeadlessBackend::controlLocked(const MirrorWindow& window,
                                                                     int id) const {
    const auto found = window.controls.find(id);
    if (found == window.controls.end()) {
        throw DriverError("the window \"" + window.props.caption + "\" has no control " +
                          std::to_string(id));
    }
    return found->second;
}

ControlTree HeadlessBackend::treeOf(const MirrorWindow& window) {
    std::vector<const ControlState*> ordered;
    ordered.reserve(window.controls.size());
    // The map orders controls by id, so the sort by sequence restores declaration order for the
    // tree. The tree points into the mirror, so it is valid only while the lock is held and the
    // controls stay unchanged.
    for (const auto& [id, control] : window.controls) {
        ordered.push_back(&control.state);
    }
    std::sort(ordered.begin(), ordered.end(), [](const ControlState* a, const ControlState* b) {
        return a->sequence < b->sequence;
    });
    return ControlTree(std::move(ordered));
}

std::vector<WindowInfo> HeadlessBackend::windows() const {
    const Lock lock(mutex_);
    std::vector<const MirrorWindow*> open;
    for (const auto& [id, window] : windows_) {
        open.push_back(&window);
    }
    // The windows are listed oldest first by openSequence, each with its usable and active flags
    // at this moment.
    std::sort(open.begin(), open.end(), [](const MirrorWindow* a, const MirrorWindow* b) {
        return a->openSequence < b->openSequence;
    });
    std::vector<WindowInfo> infos;
    for (const auto* window : open) {
        infos.push_back(WindowInfo{window->id, window->props.caption, window->thread,
                                   window->props.kind, usable(*window), active_ == window->id});
    }
    return infos;
}

std::optional<WindowInfo> HeadlessBackend::findWindow(std::string_view captionPart) const {
    const auto open = windows();
    // The search runs newest first, so the latest window whose caption contains the part wins. It
    // works on the copy from windows(), not on the live map.
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (it->caption.find(captionPart) != std::string::npos) {
            return *it;
        }
    }
    return std::nullopt;
}

WindowProps HeadlessBackend::windowProps(WindowId window) const {
    const Lock lock(mutex_);
    return windowLocked(window).props;
}

std::vector<ControlState> HeadlessBackend::controls(WindowId window) const {
    const Lock lock(mutex_);
    // The copies come in declaration order through the tree, not in id order.
    const auto tree = treeOf(windowLocked(window));
    std::vector<ControlState> states;
    for (const auto* control : tree.ordered()) {
        states.push_back(*control);
    }
    return states;
}

ControlState HeadlessBackend::control(WindowId window, int id) const {
    const Lock lock(mutex_);
    return controlLocked(windowLocked(window), id).state;
}

bool HeadlessBackend::isEnabled(WindowId window, int id) const {
    const Lock lock(mutex_);
    const auto& mirror = windowLocked(window);
    // The enabled and visible checks take the control's parents and chosen tabs into account, not
    // just its own flag.
    return treeOf(mirror).enabled(controlLocked(mirror, id).state);
}

bool HeadlessBackend::isVisible(WindowId window, int id) const {
    const Lock lock(mutex_);
    const auto& mirror = windowLocked(window);
    return treeOf(mirror).visible(controlLocked(mirror, id).state);
}

int HeadlessBackend::beeps() const {
    const Lock lock(mutex_);
    return beeps_;
}

bool HeadlessBackend::waitCursorShown(rt::ThreadId thread) const {
    const Lock lock(mutex_);
    const auto found = waitCursors_.find(thread);
    // A thread that never set the cursor counts as not showing it.
    return found != waitCursors_.end() && found->second;
}

std::vector<RequestInfo> HeadlessBackend::requests() const {
    const Lock lock(mutex_);
    std::vector<RequestInfo> infos;
    // Requests are listed in arrival order, with only their id, thread and spec.
    for (const auto& open : requests_) {
        infos.push_back(RequestInfo{open.request.id, open.request.thread, open.request.spec});
    }
    return infos;
}

} // namespace rt::ui
