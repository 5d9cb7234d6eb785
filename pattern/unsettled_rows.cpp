#include "pattern/unsettled_rows.h"

#include "runtime/core/error.h"
#include "runtime/data/connection_failure.h"

#include <map>
#include <mutex>
#include <optional>

namespace pattern {

namespace {

struct Unsettled {
    RecordImage written;
    std::size_t numberKey = 0;
};

// The reserved rows of the program, by table, whose outcome is not known: any thread that next
// works with the table may settle them (a list reopened runs on a thread of its own).
struct UnsettledRows {
    std::mutex mutex;
    std::map<rt::data::TableBase*, Unsettled> rows;
};

UnsettledRows& unsettled() {
    static UnsettledRows all;
    return all;
}

std::optional<Unsettled> unsettledOf(const rt::data::TableBase& table) {
    auto& all = unsettled();
    const std::lock_guard lock(all.mutex);
    const auto found = all.rows.find(const_cast<rt::data::TableBase*>(&table));
    if (found == all.rows.end()) {
        return std::nullopt;
    }
    return found->second;
}

// Forgets the row, unless another reservation of the table took its place meanwhile.
void forget(const rt::data::TableBase& table, const RecordImage& written) {
    auto& all = unsettled();
    const std::lock_guard lock(all.mutex);
    const auto found = all.rows.find(const_cast<rt::data::TableBase*>(&table));
    if (found != all.rows.end() && found->second.written == written) {
        all.rows.erase(found);
    }
}

// Whether the row is settled: deleted, gone, or made a row by a save.
bool settled(rt::data::TableBase& table, const Unsettled& row) {
    restoreImage(table, row.written);
    if (table.get(row.numberKey)) {
        // Blank as reserved: nobody saved into it (the reservation goes, as a cancelled form's
        // does). Otherwise a save has made it a row.
        return !sameRecord(table, row.written) || table.erase();
    }
    // Not there, or the server could not be asked: looked at again next time.
    return rt::errorCode() == rt::error::RecordNotFound ||
           rt::errorCode() == rt::error::RecordNotAvailable;
}

} // namespace

bool writeOutcomeUnknown() {
    return rt::data::outcomeUnknown();
}

void rememberUnsettledReservation(const rt::data::TableBase& table, std::size_t numberKey) {
    auto& all = unsettled();
    const std::lock_guard lock(all.mutex);
    all.rows[const_cast<rt::data::TableBase*>(&table)] = Unsettled{takeImage(table), numberKey};
}

void settleReservation(rt::data::TableBase& table) {
    if (const auto row = unsettledOf(table)) {
        if (settled(table, *row)) {
            forget(table, row->written);
        }
    }
    table.clear();
}

void settleReservationKeepingBuffer(rt::data::TableBase& table) {
    if (!unsettledOf(table)) {
        return;
    }
    const RecordImage kept = takeImage(table);
    settleReservation(table);
    restoreImage(table, kept);
}

} // namespace pattern
