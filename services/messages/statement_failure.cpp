/*
 * Takes the thread's failure before anything else runs, lets toldConnectionLost handle a lost
 * connection with notDone, and otherwise shows "Greška: " with the reason.
 */
#include "services/messages/statement_failure.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/failure.h"
#include "runtime/ui/message_box.h"
#include "services/messages/connection_lost.h"

#include <string>

namespace services {

void tellStatementFailed(std::string_view notDone) {
    const rt::Failure failure = rt::Failure::now();
    if (toldConnectionLost(notDone, failure)) {
        return;
    }
    rt::ui::message(rt::utf8ToCp1250("Greška: ") + failure.reason());
}

} // namespace services
