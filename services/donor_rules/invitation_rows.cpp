#include "services/donor_rules/invitation_rows.h"

#include "runtime/core/error.h"
#include "runtime/core/failure.h"
#include "runtime/core/text.h"
#include "runtime/data/connection_failure.h"
#include "runtime/data/save_transaction.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/donor_rules/parent_codes.h"
#include "services/donor_rules/row_numbers.h"
#include "services/donor_rules/vrati.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace services {

namespace {

// The server's named lock of one drive's serial numbers, held while it lives. The lock
// belongs to the thread's connection, the one that adds the row.
class DriveNumbersLock {
public:
    explicit DriveNumbersLock(std::uint16_t drive)
        : name_("'vomar.poziv_akcija." + std::to_string(drive) + "'"),
          held_(VRATI("select get_lock(" + name_ + ", 30)") == "1") {}
    DriveNumbersLock(const DriveNumbersLock&) = delete;
    DriveNumbersLock& operator=(const DriveNumbersLock&) = delete;
    // The release leaves the error of the work done under the lock as it was. A connection that
    // was lost took the lock with it: the server frees a session's named locks when it ends.
    ~DriveNumbersLock() {
        if (held_ && !rt::data::connectionFailed()) {
            const int code = rt::errorCode();
            std::string driverCode = rt::fileErrorCode();
            std::string driverText = rt::fileError();
            VRATI("select release_lock(" + name_ + ")");
            if (code == 0) {
                rt::clearError();
            } else {
                rt::setError(code, std::move(driverCode), std::move(driverText));
            }
        }
    }
    bool held() const { return held_; }

private:
    std::string name_;
    bool held_;
};

} // namespace

std::int32_t highestInvitationNumber(std::uint16_t drive) {
    const PozivAkcijaRecord kept = *POZIV_AKCIJA;
    POZIV_AKCIJA->ID_AKCIJE = drive;
    const auto highest = RowNumbers(POZIV_AKCIJA, "POZ:RBR", {"POZ:ID_AKCIJE"}).highest();
    *POZIV_AKCIJA = kept;
    return static_cast<std::int32_t>(highest.value_or(0));
}

bool invitationNumberTaken(std::uint16_t drive, std::int32_t rbr, std::uint32_t idp) {
    return rt::valInteger(VRATI(
               "select count(*) from poziv_akcija where id_akcije = " + std::to_string(drive) +
               " and rbr = " + std::to_string(rbr) + " and idp <> " + std::to_string(idp))) > 0;
}

namespace {

// The drive and the donor that the row in the record buffer names, read with a shared lock
// that holds until the transaction ends: a plain failure that says which is gone, the read's
// failure when it failed. A code of 0 names nothing.
rt::Status invitationCodesStand(const PozivAkcijaRecord& row) {
    const struct {
        rt::data::TableBase& parent;
        std::string_view keyField;
        std::int64_t code;
    } named[] = {{AKCIJE, "AKC:ID", row.ID_AKCIJE},
                 {DAVATELJI, "DA:ID", static_cast<std::int64_t>(row.SIFRA)}};
    for (const auto& n : named) {
        if (n.code == 0) {
            continue;
        }
        if (rt::Status stands = checkCodeStands(n.parent, n.keyField, n.code); !stands) {
            return stands;
        }
    }
    return {};
}

} // namespace

bool addInvitationRow() {
    PozivAkcijaRecord& row = *POZIV_AKCIJA;
    const DriveNumbersLock lock(row.ID_AKCIJE);
    if (!lock.held()) {
        // A lost server stays the error: the lock was not refused.
        if (!rt::data::connectionFailed()) {
            rt::setError(rt::error::FileIsAlreadyLocked);
        }
        return false;
    }
    // The lock spares the stations of one server their clashes. Another server of a cluster
    // numbers under a lock of its own; its row shows only when it commits, and the unique key
    // of the drive and the number then refuses this one: it takes the next number.
    // An add that the server or the cluster ends as meeting another save (a deadlock, 1213, or
    // a lock wait, 1205) runs again, as every save does, with the number it was given.
    RowNumbers numbers(POZIV_AKCIJA, "POZ:RBR", {"POZ:ID_AKCIJE"});
    const std::int32_t given = row.RBR;
    const auto add = [&] {
        row.RBR = given;
        return numbers.add(given > 0 ? std::optional<std::int64_t>(given) : std::nullopt);
    };
    // The first attempt is the single add: the drive and the donor were read just before it
    // (a drive's fill adds thousands of rows, each without a transaction of its own). An
    // attempt after one that met another save reads them again first, with a shared lock: the
    // save it met may have changed or deleted them.
    return rt::data::writeRetried(
        {&POZIV_AKCIJA, &codeCheckTable()}, [&row] { return invitationCodesStand(row); }, add,
        rt::data::CheckCodes::OnRetries);
}

} // namespace services
