/*
 * Holds the process's backend behind a mutex, making a headless one at first use when none was
 * set. It also gives the default close request, which posts CloseWindow into the window's thread
 * queue.
 */
#include "runtime/ui/backend.h"

#include "runtime/ui/headless/backend.h"
#include "runtime/ui/thread_events.h"

#include <mutex>

namespace rt::ui {

namespace {

std::mutex backendMutex;

std::shared_ptr<Backend>& installed() {
    // Never destroyed: procedure threads may still use it while the process ends.
    static auto& instance = *new std::shared_ptr<Backend>;
    return instance;
}

} // namespace

void Backend::closeAsked(WindowId window, const std::shared_ptr<ThreadEvents>& events) {
    Event event;
    event.kind = EventKind::CloseWindow;
    event.window = window;
    events->post(std::move(event));
}

void setBackend(std::shared_ptr<Backend> backend) {
    const std::lock_guard lock(backendMutex);
    installed() = std::move(backend);
}

std::shared_ptr<Backend> currentBackend() {
    const std::lock_guard lock(backendMutex);
    auto& backend = installed();
    if (!backend) {
        backend = std::make_shared<HeadlessBackend>();
    }
    // Returns a shared copy, so a caller keeps its backend even when setBackend replaces the
    // installed one.
    return backend;
}

Backend& backend() {
    return *currentBackend();
}

} // namespace rt::ui
