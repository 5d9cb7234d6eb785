#include "runtime/ui/request_wait.h"

#include "runtime/core/thread.h"
#include "runtime/core/transaction_guard.h"
#include "runtime/ui/backend.h"
#include "runtime/ui/thread_events.h"
#include "runtime/ui/window.h"

#include <atomic>
#include <string>

namespace rt::ui {

namespace {

std::atomic<RequestId> nextRequestId{1};

// The request in a line, for the report of one put while a transaction is open.
std::string describe(const RequestSpec& spec) {
    if (const auto* box = std::get_if<MessageBoxSpec>(&spec)) {
        return "message box \"" + box->caption + "\": " + box->text;
    }
    if (std::holds_alternative<PopupSpec>(spec)) {
        return "pop-up menu";
    }
    if (const auto* dialog = std::get_if<FileDialogSpec>(&spec)) {
        return "file dialog \"" + dialog->caption + "\"";
    }
    return "standard dialog";
}

} // namespace

Answer ask(RequestSpec spec) {
    rt::expectNoTransactionOpen([&spec] { return describe(spec); });
    if (Window* window = Window::target()) {
        window->sync();
        // A box without a caption of its own is titled by the window it stands over, not by
        // the program's name that the window system would show.
        auto* box = std::get_if<MessageBoxSpec>(&spec);
        if (box != nullptr && box->caption.find_first_not_of(' ') == std::string::npos) {
            box->caption = window->caption();
        }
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
