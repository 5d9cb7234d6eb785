#include "runtime/ui/request_wait.h"

#include "runtime/core/thread.h"
#include "runtime/ui/backend.h"
#include "runtime/ui/thread_events.h"
#include "runtime/ui/window.h"

#include <atomic>

namespace rt::ui {

namespace {
std::atomic<RequestId> nextRequestId{1};
} // namespace

Answer ask(RequestSpec spec) {
    if (Window* window = Window::target()) {
        window->sync();
    }
    Request request;
    request.id = nextRequestId.fetch_add(1);
    request.thread = currentThreadId();
    request.events = threadEvents();
    request.spec = std::move(spec);
    auto events = request.events;
    const RequestId id = request.id;
    backend().requestOpened(std::move(request));
    return events->takeAnswer(id);
}

} // namespace rt::ui
