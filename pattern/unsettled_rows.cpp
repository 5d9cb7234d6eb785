#include "pattern/unsettled_rows.h"

#include "runtime/core/error.h"
#include "runtime/data/connection_failure.h"

#include <map>

namespace pattern {

namespace {

// The reserved rows of the thread, by table, whose outcome is not known.
std::map<const rt::data::TableBase*, RecordImage>& unsettledReservations() {
    thread_local std::map<const rt::data::TableBase*, RecordImage> rows;
    return rows;
}

} // namespace

bool writeOutcomeUnknown() {
    return rt::data::outcomeUnknown();
}

void rememberUnsettledReservation(const rt::data::TableBase& table) {
    unsettledReservations()[&table] = takeImage(table);
}

void settleReservation(rt::data::TableBase& table, std::size_t numberKey) {
    auto& rows = unsettledReservations();
    const auto found = rows.find(&table);
    if (found == rows.end()) {
        return;
    }
    const RecordImage written = found->second;
    restoreImage(table, written);
    if (table.get(numberKey)) {
        // Blank as reserved: nobody saved into it (the reservation that may have been this
        // thread's goes, as a cancelled form's does). Otherwise a save has made it a row.
        if (sameRecord(table, written) && !table.erase()) {
            table.clear();
            return; // still not known: looked at again by the next form
        }
    } else if (rt::errorCode() != rt::error::RecordNotFound &&
               rt::errorCode() != rt::error::RecordNotAvailable) {
        table.clear();
        return; // the server could not be asked: looked at again by the next form
    }
    rows.erase(&table);
    table.clear();
}

} // namespace pattern
