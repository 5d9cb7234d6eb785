/*
 * Sets the shared request to a record pick, runs the named window, and reads the choice from the
 * shared response.
 */
#include "donations/pick_list.h"

#include "pattern/requests.h"
#include "runtime/core/thread.h"
#include "shell/services/window_catalog.h"

namespace donations {

bool pickFrom(std::string_view window) {
    rt::GLOBALREQUEST = pattern::selectRecord;
    // Preset so that a window closed without answering counts as cancelled.
    rt::GLOBALRESPONSE = pattern::requestCancelled;
    shell::callWindow(window);
    const bool chosen = rt::GLOBALRESPONSE == pattern::requestCompleted;
    rt::GLOBALREQUEST = 0;
    rt::GLOBALRESPONSE = pattern::requestCancelled;
    return chosen;
}

} // namespace donations
