#include "services/messages/connection_lost.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/failure.h"
#include "runtime/data/connection_failure.h"
#include "runtime/data/transaction.h"
#include "runtime/ui/message_box.h"

#include <string>

namespace services {

void tellConnectionLost(std::string_view notDone) {
    tellConnectionLost(notDone, rt::Failure::now().reason());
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
    tellConnectionLost(notDone, failure.reason());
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
