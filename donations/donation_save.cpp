#include "donations/donation_save.h"

#include "pattern/record_image.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/failure.h"
#include "runtime/core/text.h"
#include "runtime/data/field_access.h"
#include "runtime/data/save_transaction.h"
#include "runtime/ui/message_box.h"
#include "services/donor_rules/ban_months.h"
#include "services/donor_rules/donation_references.h"
#include "services/donor_rules/donor_counters.h"
#include "services/donor_rules/row_numbers.h"

#include <algorithm>
#include <map>
#include <optional>

namespace donations {

namespace {

using Kind = DonationSaveResult::Kind;

DonationSaveResult outcome(Kind kind, std::string error = {}) {
    DonationSaveResult r;
    r.kind = kind;
    r.error = std::move(error);
    return r;
}

DonationSaveResult failed(const rt::Failure& failure) {
    DonationSaveResult r = outcome(Kind::Failed, failure.sentence());
    r.failure = failure;
    return r;
}

// Failed with the thread's error now: what was being done (UTF-8) and why.
DonationSaveResult failedNow(std::string_view utf8Step) {
    return failed(rt::Failure::now(rt::utf8ToCp1250(utf8Step)));
}

// The donor's row into the DAVATELJI record buffer; false when there is none.
bool readDonor(std::int32_t donor) {
    DAVATELJI.clear();
    DAVATELJI->ID = donor;
    return DAVATELJI.get(DA_PRIMARY);
}

bool belowZero() {
    return DAVATELJI->BROJDAVANJA < 0 || DAVATELJI->BROJDARIVANJADO < 0;
}

// Adds the row of the buffer under the number the form proposed, or under the next free one
// when another workstation took that number meanwhile.
DonationSaveResult addRow() {
    services::RowNumbers numbers(EVIDENCIJA, "EVI:ID");
    if (numbers.add(EVIDENCIJA->ID)) {
        DonationSaveResult saved = outcome(Kind::Saved);
        saved.number = EVIDENCIJA->ID;
        return saved;
    }
    return rt::errorCode() == rt::error::CreatesDuplicateKey ? outcome(Kind::KeyClash)
                                                             : failedNow("upis davanja");
}

// Reads the stored row of `before` and checks that nobody changed it since the form read it;
// the buffer then holds `keep` again.
bool storedUnchanged(const EvidencijaRecord& before, const EvidencijaRecord& keep) {
    EVIDENCIJA.clear();
    EVIDENCIJA->ID = before.ID;
    const bool found = EVIDENCIJA.get(EVI_PRIMARY);
    const bool same = found && rt::data::sameRecord(evidencijaDeclaration(),
                                                    reinterpret_cast<const std::byte*>(&before),
                                                    EVIDENCIJA.recordBytes());
    EVIDENCIJA.record() = keep;
    return same;
}

// When storedUnchanged said no: the row was changed or deleted by another workstation, or the
// read failed, which is the save's failure and never another workstation's change.
DonationSaveResult changedOrFailed() {
    if (rt::errorCode() != rt::error::None && !rt::data::noSuchRow()) {
        return failedNow("čitanje davanja");
    }
    return outcome(Kind::Changed);
}

DonationSaveResult writeRow(DonationRequest request, const EvidencijaRecord& before) {
    const EvidencijaRecord row = EVIDENCIJA.record();
    switch (request) {
    case DonationRequest::Insert:
        return addRow();
    case DonationRequest::Change:
        if (!storedUnchanged(before, row)) {
            return changedOrFailed();
        }
        EVIDENCIJA.clear();
        EVIDENCIJA->ID = before.ID;
        EVIDENCIJA.get(EVI_PRIMARY);
        EVIDENCIJA.record() = row;
        if (EVIDENCIJA.put()) {
            return outcome(Kind::Saved);
        }
        return rt::errorCode() == rt::error::CreatesDuplicateKey ? outcome(Kind::KeyClash)
                                                                 : failedNow("upis davanja");
    case DonationRequest::Delete:
        if (!storedUnchanged(before, before)) {
            return changedOrFailed();
        }
        EVIDENCIJA.get(EVI_PRIMARY);
        return EVIDENCIJA.erase() ? outcome(Kind::Saved) : failedNow("brisanje davanja");
    }
    return outcome(Kind::Failed);
}

} // namespace

bool countedDonation(std::string_view refusalMark) {
    return rt::clip(refusalMark) != "DA";
}

std::vector<CounterMove> counterMoves(DonationRequest request, const EvidencijaRecord& before,
                                      const EvidencijaRecord& after) {
    std::vector<CounterMove> moves;
    const auto move = [&](const EvidencijaRecord& row, int change) {
        if (row.ID_DAVATELJA == 0) {
            return;
        }
        const auto found = std::find_if(moves.begin(), moves.end(), [&](const CounterMove& m) {
            return m.donor == row.ID_DAVATELJA;
        });
        if (found != moves.end()) {
            found->change += change;
            found->sex = std::string(row.SPOL.view());
        } else {
            moves.push_back({row.ID_DAVATELJA, change, std::string(row.SPOL.view())});
        }
    };
    if (request != DonationRequest::Insert && countedDonation(before.PRISTUPODBIJEN.view())) {
        move(before, -1);
    }
    if (request != DonationRequest::Delete && countedDonation(after.PRISTUPODBIJEN.view())) {
        move(after, +1);
    }
    std::erase_if(moves, [](const CounterMove& m) { return m.change == 0; });
    return moves;
}

namespace {

// The donors whose donation rows a save changes: the donor of the row as it was (change,
// delete) and as it is to be (insert, change); 0 (no donor) left out.
std::vector<std::int32_t> datedDonors(DonationRequest request, const EvidencijaRecord& before,
                                      const EvidencijaRecord& after) {
    std::vector<std::int32_t> donors;
    const auto add = [&donors](std::int32_t donor) {
        if (donor != 0 && std::find(donors.begin(), donors.end(), donor) == donors.end()) {
            donors.push_back(donor);
        }
    };
    if (request != DonationRequest::Insert) {
        add(before.ID_DAVATELJA);
    }
    if (request != DonationRequest::Delete) {
        add(after.ID_DAVATELJA);
    }
    return donors;
}

// What a save does besides the counters, the row and the donors' dates.
struct SaveSteps {
    bool awards = true;     // the donors' award rows follow their new totals
    bool formChecks = true; // the donor at the drive once, the proposed ordinal renewed
    std::optional<std::uint16_t> proposedOrdinal{};
};

// Whether the donor has a donation at the drive already, as the transaction sees it; none when
// the server refused the statement.
std::optional<bool> donorAtDrive(std::int32_t donor, std::int32_t drive) {
    if (!QXSELECT.sql("select count(*) from evidencija where id_davatelja=" +
                      std::to_string(donor) + " and id_akcije=" + std::to_string(drive)) ||
        !QXSELECT.next()) {
        return std::nullopt;
    }
    return rt::valInteger(rt::trim(QXSELECT->P1.view())) != 0;
}

rt::Status failedWith(DonationSaveResult& result, rt::Failure failure) {
    result = failed(failure);
    return failure;
}

rt::Status ended(DonationSaveResult& result, Kind kind) {
    result = outcome(kind);
    return rt::Failure::plain({});
}

// The checks of the form on a new row of a donor: the donor at the drive once, the proposed
// ordinal renewed.
rt::Status checkNewDonation(EvidencijaRecord& row, const SaveSteps& steps,
                            DonationSaveResult& result) {
    const auto atDrive = donorAtDrive(row.ID_DAVATELJA, row.ID_AKCIJE);
    if (!atDrive) {
        return failedWith(
            result, rt::Failure::now(rt::utf8ToCp1250("provjera davanja davatelja na akciji")));
    }
    if (*atDrive) {
        return ended(result, Kind::AlreadyAtDrive);
    }
    // The ordinal number proposed from the donor's counts when the form took the donor
    // follows the counts as they stand now; a number that the user typed stays.
    if (steps.proposedOrdinal && row.BRDAVANJA == *steps.proposedOrdinal) {
        if (readDonor(row.ID_DAVATELJA)) {
            row.BRDAVANJA =
                static_cast<std::uint16_t>(DAVATELJI->BROJDAVANJA + DAVATELJI->BROJDARIVANJADO + 1);
        } else if (!rt::data::noSuchRow()) {
            return failedWith(result, rt::Failure::now(rt::utf8ToCp1250("čitanje davatelja ") +
                                                       std::to_string(row.ID_DAVATELJA)));
        }
    }
    return {};
}

// One donor's counter moved, and the donor's award rows after it. The count is written here
// only when `later` does not take it: a donor whose dates the save writes gets his count in
// the same write of his row (writeDates), one change of the row instead of two.
rt::Status moveCounter(const CounterMove& m, const SaveSteps& steps,
                       std::map<std::int32_t, services::CountChange>* later,
                       DonationSaveResult& result) {
    // The donor as the transaction sees it, with the saves of other workstations.
    if (!readDonor(m.donor)) {
        return failedWith(result, rt::Failure::now(rt::utf8ToCp1250("čitanje davatelja ") +
                                                   std::to_string(m.donor)));
    }
    if (later != nullptr) {
        // The moves of this save not yet written count as made.
        if (const auto pending = later->find(m.donor); pending != later->end()) {
            DAVATELJI->BROJDAVANJA += pending->second.recorded;
            DAVATELJI->BROJDARIVANJADO += pending->second.carried;
        }
    }
    (m.carriedOver ? DAVATELJI->BROJDARIVANJADO : DAVATELJI->BROJDAVANJA) += m.change;
    if (belowZero()) {
        return ended(result, Kind::NegativeCount);
    }
    const std::int32_t total = DAVATELJI->BROJDAVANJA + DAVATELJI->BROJDARIVANJADO;
    const std::string counter = m.carriedOver ? "brojdarivanjado" : "brojdavanja";
    if (later != nullptr) {
        services::CountChange& counts = (*later)[m.donor];
        (m.carriedOver ? counts.carried : counts.recorded) += m.change;
    } else if (!QXSELECT.sql("update davatelji set " + counter + "=" + counter + "+(" +
                             std::to_string(m.change) + ") where id=" + std::to_string(m.donor))) {
        return failedWith(result,
                          rt::Failure::now(rt::utf8ToCp1250("upis broja davanja davatelja ") +
                                           std::to_string(m.donor)));
    }
    if (steps.awards) {
        if (const rt::Status awards = AZURIRAJPRIZNANJA(m.donor, m.sex, total); !awards) {
            return failedWith(result, awards.failure());
        }
    }
    return {};
}

// The last-donation and ban dates of every donor whose donations the save changed, a refusal's
// donor too, with the row as now written, in the same transaction: the answer of the save holds
// for them too. The donor of the row as it stood before loses its date when the save took the
// row away.
rt::Status writeDates(DonationRequest request, const EvidencijaRecord& before,
                      const std::vector<std::int32_t>& dated,
                      const std::map<std::int32_t, services::CountChange>& counts,
                      const services::BanMonths& ban, DonationSaveResult& result) {
    for (const std::int32_t donor : dated) {
        const std::int32_t removed =
            request != DonationRequest::Insert && before.ID_DAVATELJA == donor ? before.DATUM : 0;
        const auto moved = counts.find(donor);
        const services::CountChange change =
            moved == counts.end() ? services::CountChange{} : moved->second;
        if (const rt::Status dates = services::writeDonationDates(donor, ban, removed, change);
            !dates) {
            rt::Failure failure = dates.failure();
            failure.step = rt::utf8ToCp1250("Greška kod ažuriranja davatelja ") +
                           std::to_string(donor) + ", " + failure.step;
            return failedWith(result, failure);
        }
    }
    return {};
}

// One attempt of the save inside its transaction: the outcome in `result`, and what the
// transaction does with it. A save that is done succeeds (commit); a failure of the database is
// handed back as it came (the same save may succeed when run again after a deadlock); any
// other outcome is a plain failure that rolls back.
rt::Status saveInTransaction(DonationRequest request, const EvidencijaRecord& before,
                             EvidencijaRecord row, const std::vector<CounterMove>& moves,
                             const SaveSteps& steps, const services::BanMonths& ban,
                             DonationSaveResult& result) {
    // Every donor that the save reads or writes is locked first: a second workstation saving
    // for the same donor waits here until this save ends, and then reads the donor's counts
    // and donations with this save's among them.
    std::vector<std::int32_t> locked;
    for (const auto& m : moves) {
        locked.push_back(m.donor);
    }
    const std::vector<std::int32_t> dated = datedDonors(request, before, row);
    locked.insert(locked.end(), dated.begin(), dated.end());
    if (!services::lockDonors(locked)) {
        return failedWith(result, rt::Failure::now(rt::utf8ToCp1250("zaključavanje davatelja")));
    }
    if (steps.formChecks && request == DonationRequest::Insert && row.ID_DAVATELJA != 0) {
        if (const rt::Status checked = checkNewDonation(row, steps, result); !checked) {
            return checked;
        }
    }
    std::map<std::int32_t, services::CountChange> counts;
    for (const CounterMove& m : moves) {
        const bool dates = std::find(dated.begin(), dated.end(), m.donor) != dated.end();
        if (const rt::Status moved = moveCounter(m, steps, dates ? &counts : nullptr, result);
            !moved) {
            return moved;
        }
    }
    if (request != DonationRequest::Delete) {
        if (const rt::Status named = services::checkDonationReferences(row); !named) {
            return failedWith(result, named.failure());
        }
    }
    EVIDENCIJA.record() = row;
    result = writeRow(request, before);
    if (result.kind != Kind::Saved) {
        return result.failure ? *result.failure : rt::Failure::plain({});
    }
    return writeDates(request, before, dated, counts, ban, result);
}

DonationSaveResult save(DonationRequest request, const EvidencijaRecord& before,
                        std::vector<CounterMove> moves, const SaveSteps& steps) {
    const EvidencijaRecord row = request == DonationRequest::Delete ? before : EVIDENCIJA.record();
    // A donor number without a row: its counter is left alone, the row is saved all the same.
    // Told before the transaction begins, so that no row stays locked while the box is open.
    std::erase_if(moves, [](const CounterMove& m) {
        // A read that failed is no missing donor: the save's own read of the donor tells it.
        if (readDonor(m.donor) || !rt::data::noSuchRow()) {
            return false;
        }
        rt::ui::message(rt::utf8ToCp1250("Ne postoji davatelj sa šifrom ") +
                        std::to_string(m.donor));
        return true;
    });
    const services::BanMonths ban = services::BanMonths::read();
    DonationSaveResult result;
    const rt::Status saved = rt::data::runSave(
        {&DAVATELJI, &EVIDENCIJA, &EVIDENCIJAPRIZNANJA, &KATPRIZNANJA, &QXSELECT},
        [&]() -> rt::Status {
            result = DonationSaveResult{};
            return saveInTransaction(request, before, row, moves, steps, ban, result);
        });
    ban.tellMissing();
    if (!saved) {
        // The start or the commit failed, or the save itself.
        if (result.kind == Kind::Saved || result.kind == Kind::Failed) {
            return failed(saved.failure());
        }
        return result;
    }
    for (const auto& m : moves) {
        result.donors.push_back(m.donor);
    }
    return result;
}

} // namespace

DonationSaveResult saveDonation(DonationRequest request, const EvidencijaRecord& before,
                                std::optional<std::uint16_t> proposedOrdinal) {
    const EvidencijaRecord row = request == DonationRequest::Delete ? before : EVIDENCIJA.record();
    return save(request, before, counterMoves(request, before, row),
                SaveSteps{.awards = true, .formChecks = true, .proposedOrdinal = proposedOrdinal});
}

DonationSaveResult saveDonation(DonationRequest request, const EvidencijaRecord& before,
                                std::vector<CounterMove> moves, bool updateAwards) {
    return save(request, before, std::move(moves),
                SaveSteps{.awards = updateAwards, .formChecks = false});
}

} // namespace donations
