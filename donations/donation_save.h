#pragma once

// What the confirm button of the donation form does to the tables, once every field and check
// has passed: in one transaction, with the rows of the donors concerned locked, it checks that
// a new donation's donor has none at the drive yet, moves the counter of every donor whose
// count the save changes (DA:BROJDAVANJA counts the donations that were not refused), brings
// that donor's award rows up to date with the new total, writes, adds or deletes the donation
// row, and sets the last-donation and ban dates of the donor of the row as it was and as it is
// (a refusal's donor too: services/donor_rules/donation_dates.h). Any failure rolls back all
// of it.
//
// The row to write stands in the EVIDENCIJA record buffer; `before` is the row as the form
// opened it (change, delete). A change may move the donation to another donor: the first
// donor then loses it and the second gains it.

#include "runtime/core/failure.h"
#include "services/datamodel/datamodel_tables.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace donations {

enum class DonationRequest : std::uint8_t { Insert, Change, Delete };

struct DonationSaveResult {
    enum class Kind : std::uint8_t {
        Saved,
        NegativeCount,  // a counter would fall below 0: nothing written
        AlreadyAtDrive, // the donor of a new donation has one at the drive: nothing written
        KeyClash,       // the donor, drive and date of the row are taken: nothing written
        Changed,        // another workstation changed or deleted the row: nothing written
        Failed,         // the database refused a write: nothing written
    } kind = Kind::Failed;
    std::string error;                  // Failed: what was being done and why (rt::Failure)
    std::optional<rt::Failure> failure; // Failed: the same as a value (its server error number)
    std::vector<std::int32_t> donors;   // Saved: the donors whose counter moved
    std::int32_t number = 0;            // Saved insert: the number the row was saved under
};

// Whether a donation with this refusal mark counts: every row that was not refused ("DA").
bool countedDonation(std::string_view refusalMark);

// The donor numbers whose counter a save moves, with the change of each (never 0).
struct CounterMove {
    std::int32_t donor = 0;
    int change = 0;
    std::string sex; // the sex of the row that ties the donation to the donor
    // The counter that moves: DA:BROJDARIVANJADO (donations carried over from before the
    // register) instead of DA:BROJDAVANJA.
    bool carriedOver = false;
};
std::vector<CounterMove> counterMoves(DonationRequest request, const EvidencijaRecord& before,
                                      const EvidencijaRecord& after);

// The save. Messages of its own: "Ne postoji davatelj sa šifrom N" for a donor number
// without a row (its counter is left alone and the row is still saved); the other outcomes
// are the caller's to report. DAVATELJI, EVIDENCIJA, EVIDENCIJAPRIZNANJA, KATPRIZNANJA and
// QXSELECT must be open on the thread.
// `proposedOrdinal`: the number "Za broj davanja" that the form proposed from the donor's
// counts; a new row that still carries it takes the counts as the transaction sees them + 1.
DonationSaveResult saveDonation(DonationRequest request, const EvidencijaRecord& before,
                                std::optional<std::uint16_t> proposedOrdinal = std::nullopt);

// The same save with the counter moves given by the caller, without the check of the drive;
// the donors' dates follow the rows as in the save above. With `updateAwards` false the
// donors' award rows are left as they are.
DonationSaveResult saveDonation(DonationRequest request, const EvidencijaRecord& before,
                                std::vector<CounterMove> moves, bool updateAwards);

} // namespace donations
