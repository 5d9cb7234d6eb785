#include "services/messages/connection_lost.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/failure.h"
#include "runtime/data/connection_failure.h"
#include "runtime/data/transaction.h"
#include "runtime/ui/message_box.h"

#include <string>

namespace services {

namespace {

// What a save whose commit's reply was lost, and whose outcome the server could not be asked
// about, left: it may have been kept, so it is not told as undone.
std::string_view whatWasNotDone(std::string_view notDone, int code, std::string_view fileCode) {
    static const std::string unknown =
        rt::utf8ToCp1250("Nije poznato je li upis spremljen; provjerite podatke kad se veza s "
                         "bazom ponovno uspostavi.");
    return rt::data::commitOutcomeUnknown(code, fileCode) ? std::string_view(unknown) : notDone;
}

} // namespace

void tellConnectionLost(std::string_view notDone) {
    tellConnectionLost(whatWasNotDone(notDone, rt::errorCode(), rt::fileErrorCode()),
                       rt::Failure::now().reason());
}

void tellConnectionLost(std::string_view notDone, std::string_view reason) {
    const std::string serverText(reason);
    if (rt::data::inTransaction()) {
        rt::data::rollback(); // no message while a transaction is open
    }
    if (!rt::data::connectionFailureToTell()) {
        return;
    }
    std::string text = rt::utf8ToCp1250("Nema veze s bazom podataka!|");
    if (!notDone.empty()) {
        text += std::string(notDone) + "|";
    }
    text += serverText;
    rt::ui::message(text, rt::utf8ToCp1250("Baza podataka"), rt::ui::Icon::Stop);
}

bool toldConnectionLost(std::string_view notDone, const rt::Failure& failure) {
    if (!rt::data::connectionFailed(failure.code, failure.driverCode)) {
        return false;
    }
    tellConnectionLost(whatWasNotDone(notDone, failure.code, failure.driverCode), failure.reason());
    return true;
}

bool toldConnectionLost(std::string_view notDone) {
    if (!rt::data::connectionFailed()) {
        return false;
    }
    tellConnectionLost(notDone);
    return true;
}

} // namespace services
