#include "pattern/pick_list.h"

#include "pattern/requests.h"
#include "runtime/core/thread.h"
#include "services/desktop/window_catalog.h"

namespace pattern {

bool pickFrom(std::string_view listName) {
    rt::GLOBALREQUEST = selectRecord;
    rt::GLOBALRESPONSE = 0;
    shell::callWindow(listName);
    const bool chosen = rt::GLOBALRESPONSE == requestCompleted;
    rt::GLOBALREQUEST = 0;
    rt::GLOBALRESPONSE = 0;
    return chosen;
}

} // namespace pattern
