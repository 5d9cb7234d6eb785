/*
 * Carries one list or form procedure from its request to its answer. takeRequest moves the global
 * request into local state, and openTables and openWindow set up what the window needs. runLoop
 * passes each event through the before hook, then the Enter-as-Tab keyboard, then the handler, and
 * finishProcedure undoes the setup and writes the response back.
 */
#include "pattern/window_procedure.h"

#include "runtime/core/thread.h"
#include "services/desktop/enter_by_tab.h"

namespace pattern {

WindowProcedure::WindowProcedure() = default;
WindowProcedure::~WindowProcedure() = default;

void WindowProcedure::takeRequest() {
    localRequest_ = rt::GLOBALREQUEST;
    localResponse_ = requestCancelled;
    rt::GLOBALREQUEST = 0;
    rt::GLOBALRESPONSE = 0;
}

void WindowProcedure::openTables(rt::data::TableBase& table, std::optional<std::uint8_t> create,
                                 const std::vector<WindowTable>& others) {
    uses_ = openWindowTables(table, create, others);
}

void WindowProcedure::openWindow(bool enterByTab) {
    window_->open();
    if (enterByTab) {
        enterByTab_ = std::make_unique<ENTERBYTABCLASS>();
        enterByTab_->INIT(0);
    }
}

void WindowProcedure::runLoop(const std::function<bool(const rt::ui::Event&)>& before,
                              const std::function<void(const rt::ui::Event&)>& handle) {
    while (auto event = window_->nextEvent()) {
        if (before && before(*event)) {
            continue;
        }
        if (enterByTab_ && enterByTab_->TAKEEVENT()) {
            continue;
        }
        handle(*event);
    }
}

void WindowProcedure::finishProcedure() {
    enterByTab_.reset();
    if (window_) {
        window_->close();
        window_.reset();
    }
    // Popping from the back releases the tables in reverse order of opening, so the window's own
    // table, opened first, is released last.
    while (!uses_.empty()) {
        uses_.pop_back();
    }
    // A response left at zero is answered as cancelled.
    rt::GLOBALRESPONSE = localResponse_ == 0 ? requestCancelled : localResponse_;
}

} // namespace pattern
