#include "donations/pick_list.h"

#include "pattern/requests.h"
#include "runtime/core/thread.h"
#include "shell/services/window_catalog.h"

namespace donations {

bool pickFrom(std::string_view window) {
    rt::GLOBALREQUEST = registers::selectRecord;
    rt::GLOBALRESPONSE = registers::requestCancelled;
    shell::callWindow(window);
    const bool chosen = rt::GLOBALRESPONSE == registers::requestCompleted;
    rt::GLOBALREQUEST = 0;
    rt::GLOBALRESPONSE = registers::requestCancelled;
    return chosen;
}

} // namespace donations
