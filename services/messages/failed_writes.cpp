#include "services/messages/failed_writes.h"

#include "runtime/core/cp1250.h"
#include "runtime/data/connection_failure.h"

#include <utility>

namespace services {

void FailedWrites::note(std::string who) {
    note(std::move(who), rt::Failure::now());
}

void FailedWrites::note(std::string who, rt::Failure why) {
    if (!serverLost_ && rt::data::connectionFailed(why.code, why.driverCode)) {
        serverLost_ = true;
        serverLostReason_ = why.reason();
    }
    Part& part = rt::data::outcomeUnknown(why) ? notKnown_ : notDone_;
    if (++part.count <= static_cast<int>(shown)) {
        part.first.push_back({std::move(who), std::move(why)});
    }
}

std::string FailedWrites::listed(std::string_view title, const Part& part) {
    if (part.count == 0) {
        return {};
    }
    std::string text = std::string(title) + ": " + std::to_string(part.count);
    for (const Row& row : part.first) {
        text += "|" + row.who + ": " + row.why.sentence();
    }
    if (part.count > static_cast<int>(shown)) {
        text +=
            rt::utf8ToCp1250("|… i još ") + std::to_string(part.count - static_cast<int>(shown));
    }
    return text;
}

} // namespace services
