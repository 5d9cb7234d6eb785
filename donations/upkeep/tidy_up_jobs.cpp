/*
 * Implements the nine tidy-up jobs over the thread's shared record buffers of the register tables.
 * Most jobs first collect row numbers from a walk, then read each row again by key, so the lookups
 * never disturb the walk. Jobs 2, 3 and 4 instead go through everyDonorWhile, whose callback
 * decides whether the walk continues. Writing jobs track failures in JobWrites; deleting jobs use
 * FailedWrites and stop when the server is lost. Both feed the tail of the result message.
 * runTidyUpJob zeroes the progress count, opens a history reason naming the job, and dispatches
 * through runJob.
 */
#include "donations/upkeep/tidy_up_jobs.h"

#include "donations/register_walks.h"
#include "donations/upkeep/job_writes.h"
#include "donations/upkeep/writes_left.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/failure.h"
#include "runtime/core/text.h"
#include "runtime/data/save_transaction.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/donor_rules/parent_codes.h"
#include "services/history/history_session.h"
#include "services/messages/failed_writes.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace donations {

namespace {

using namespace jobtexts;

// Sends the walk's statement to the table; a refused one is shown (the file error of a
// code 90) and the job reads no row.
bool sendWalk(rt::data::TableBase& table, std::string_view statement) {
    // True when the table accepted the statement; the caller then reads rows with next().
    if (table.sql(statement)) {
        return true;
    }
    // Only a file-system error produces a message. Any other refusal just yields false, and the
    // job reports a count of zero.
    if (rt::errorCode() == rt::error::FileSystemError) {
        tell(cp("Greška..|") + rt::fileError());
    }
    return false;
}

constexpr std::string_view allDonors = "SELECT *  FROM  davatelji ";
constexpr std::string_view allDonations = "SELECT *  FROM  evidencija ";

// Each lookup helper clears the buffer before setting the key field, so no value of the previous
// row takes part in the key read. On success, the row stays in the buffer for the caller, as job 2
// relies on for IDORG.
bool hasDonation(std::int32_t donor) {
    EVIDENCIJA.clear();
    EVIDENCIJA->ID_DAVATELJA = donor;
    return EVIDENCIJA.get(EVI_KIDDAV);
}

bool readOrganisation(std::int32_t id) {
    ORGANIZACIJE.clear();
    ORGANIZACIJE->ID = id;
    return ORGANIZACIJE.get(ORG_PRIMARY);
}

bool readSettlement(std::int32_t code) {
    NASELJA.clear();
    NASELJA->SIFRANASELJA = code;
    return NASELJA.get(NAS_PRIMARY);
}

// The donors that the statement walk returns; a refused statement is shown.
std::vector<std::int32_t> donorsByStatement(bool& sent) {
    // `sent` tells whether the statement was accepted. On refusal the list may be empty, and a
    // file-system error is shown once here.
    std::vector<std::int32_t> donors = donorNumbers(allDonors, sent);
    if (!sent && rt::errorCode() == rt::error::FileSystemError) {
        tell(cp("Greška..|") + rt::fileError());
    }
    return donors;
}

// Deletes the donor read into the buffer; what failed is handed back. The donor's award rows
// stay: a received award is part of the register's history.
rt::Status deleteDonor() {
    // On failure, the status carries the step name "brisanje davatelja", which writesLeft later
    // prints with the server's reason.
    if (!rt::data::writeRetried([] { return DAVATELJI.erase(); })) {
        return rt::Failure::now(cp("brisanje davatelja"));
    }
    return {};
}

// Deletes every donor that has no donation. Each collected donor is read again, and one that has a
// donation or can no longer be read is skipped.
std::string job1(TidyUpProgress& p) {
    bool sent = false;
    services::FailedWrites failed;
    for (const std::int32_t donor : donorsByStatement(sent)) {
        if (hasDonation(donor) || !readDonorRow(donor)) {
            continue;
        }
        // The name is built from the buffer before the delete, so a failed delete can be noted
        // under the donor's name and number.
        const std::string named = trimmed(DAVATELJI->PREZIME.view()) + " " +
                                  trimmed(DAVATELJI->IME.view()) + " (" + number(donor) + ")";
        if (const rt::Status deleted = deleteDonor(); deleted) {
            p.counted();
        } else {
            failed.note(named, deleted.failure());
            // A lost server ends the loop. The donors after this one are not looked at, and the
            // result's tail says so.
            if (failed.serverLost()) {
                break;
            }
        }
    }
    // p.count holds only the successful deletes; failures appear only in the writesLeft tail.
    return "Obrisano " + number(p.count) + " davatelja" +
           writesLeft(failed, deleting(), "davatelja", "prvi");
}

std::string job1_1(TidyUpProgress& p) {
    // Reports each donation whose donor row is missing. The walk finishes first, keeping only the
    // donor number and the name stored in the donation. A missing donor with three donations is
    // therefore counted and told three times.
    if (sendWalk(EVIDENCIJA, allDonations)) {
        struct Donation {
            std::int32_t donor;
            std::string named;
        };
        std::vector<Donation> donations;
        while (EVIDENCIJA.next()) {
            donations.push_back(
                {EVIDENCIJA->ID_DAVATELJA,
                 trimmed(EVIDENCIJA->PREZIME.view()) + " " + trimmed(EVIDENCIJA->IME.view())});
        }
        for (const auto& donation : donations) {
            if (readDonorRow(donation.donor)) {
                continue;
            }
            p.counted();
            tell("Ne postoji davatelj: " + donation.named);
        }
    }
    // If the statement was refused, the count is still the zero set by runTidyUpJob.
    return "Ne postoji " + number(p.count) + " davatelja";
}

std::string job2(TidyUpProgress& p) {
    JobWrites writes;
    everyDonorWhile([&] {
        // A donor without a donation is told and left unchanged; the window is refreshed, but the
        // row is not counted.
        if (!hasDonation(DAVATELJI->ID)) {
            tell("Nema davatelja u evidenciji: " + trimmed(DAVATELJI->PREZIME.view()) + " " +
                 trimmed(DAVATELJI->IME.view()));
            p.redisplay();
            return true;
        }
        // An organisation number without its row leaves the donor's name and place of the
        // organisation empty.
        const bool found = readOrganisation(EVIDENCIJA->IDORG);
        // The organisation number is taken from the donation row that hasDonation left in
        // EVIDENCIJA's buffer, and it is written even when no organisation row has that number.
        DAVATELJI->ID_ORGANIZACIJE = EVIDENCIJA->IDORG;
        DAVATELJI->NAZIVORGANIZACIJE = found ? trimmed(ORGANIZACIJE->NAZIV.view()) : "";
        DAVATELJI->MJESTOORGANIZACIJE = found ? trimmed(ORGANIZACIJE->MJESTO.view()) : "";
        // done answers true only when the put succeeded, so only written donors are counted.
        if (writes.done([] { return DAVATELJI.put(); }, donorNamed(), "upis organizacije")) {
            p.counted();
        }
        // Returning false stops the donor walk once JobWrites has stopped, for example after a
        // lost server.
        return !writes.stopped();
    });
    return "Upisano " + number(p.count) + " organizacija" + writes.left("davatelja", "prvi");
}

// Gives each donor the settlement code found through its place name (key NAS_KNAZIV). A donor
// whose place has no settlement row is told and skipped, uncounted.
std::string job3(TidyUpProgress& p) {
    JobWrites writes;
    everyDonorWhile([&] {
        NASELJA.clear();
        NASELJA->NAZIVNASELJA = trimmed(DAVATELJI->MJESTO.view());
        if (!NASELJA.get(NAS_KNAZIV)) {
            tell("Nema naselja s nazivom: " + trimmed(DAVATELJI->MJESTO.view()));
            p.redisplay();
            return true;
        }
        // The settlement was looked up just before the write; a write that runs again after
        // meeting another save reads it again, with a shared lock.
        const services::ParentCodes asRead = services::parentCodesOf(DAVATELJI);
        DAVATELJI->ID_PREBIVALISTA = NASELJA->SIFRANASELJA;
        if (writes.done([] { return DAVATELJI.put(); }, donorNamed(), "upis prebivališta",
                        {{&DAVATELJI, &services::codeCheckTable()},
                         [&asRead] { return services::checkChangedParentCodes(DAVATELJI, asRead); },
                         rt::data::CheckCodes::OnRetries})) {
            p.counted();
        }
        return !writes.stopped();
    });
    return "Upisano " + number(p.count) + cp(" prebivališta") + writes.left("davatelja", "prvi");
}

// The blood group of every donor and then of every donation joined with its Rh factor; the
// count is of the donations written.
std::string job4(TidyUpProgress& p) {
    JobWrites writes;
    everyDonorWhile([&] {
        DAVATELJI->KRVNAGRUPA =
            joinedBloodGroup(DAVATELJI->KRVNAGRUPA.view(), DAVATELJI->RH.view());
        // Clearing RH after joining lets a second run leave the group as it is: an already signed
        // group keeps its sign, and an empty factor adds nothing.
        DAVATELJI->RH = "";
        // Donor writes are not counted, only redisplayed; the count is reset after the donor pass.
        writes.done([] { return DAVATELJI.put(); }, donorNamed(), "upis krvne grupe davatelja");
        p.redisplay();
        return !writes.stopped();
    });
    p.count = 0;
    std::vector<std::int32_t> donations;
    EVIDENCIJA.clear();
    // Donation numbers are collected in primary-key order, and only when the donor pass did not
    // stop.
    if (!writes.stopped() && EVIDENCIJA.set(EVI_PRIMARY)) {
        while (EVIDENCIJA.next()) {
            donations.push_back(EVIDENCIJA->ID);
        }
    }
    for (const std::int32_t id : donations) {
        EVIDENCIJA.clear();
        EVIDENCIJA->ID = id;
        // A donation deleted since the walk is skipped without a message.
        if (!EVIDENCIJA.get(EVI_PRIMARY)) {
            continue;
        }
        EVIDENCIJA->KRVNAGRUPA =
            joinedBloodGroup(EVIDENCIJA->KRVNAGRUPA.view(), EVIDENCIJA->RH.view());
        EVIDENCIJA->RH = "";
        if (writes.done([] { return EVIDENCIJA.put(); }, donationNamed(),
                        "upis krvne grupe davanja")) {
            p.counted();
        }
        if (writes.stopped()) {
            break;
        }
    }
    return "Upisano " + number(p.count) + " krvnih grupa" + writes.left("redaka", "prvi");
}

// Deletes the code-list row of `code` (`table`'s row as `readRow` reads it) when no donor
// names the code in `donorField`, the look at the donors and the delete one transaction. The
// donors are read with a shared lock, which the delete holds until it commits: a donor given
// the code by another workstation's save not yet committed is waited for and then seen, and no
// save gives a donor the code until the row is gone. A donor that names it is the failure.
rt::Status deleteUnlessADonorNames(rt::data::TableBase& table, std::string_view donorField,
                                   std::int32_t code, const std::function<bool()>& readRow,
                                   std::string_view step) {
    return rt::data::runSave(
        {&table, &DAVATELJI, &services::codeCheckTable()}, [&]() -> rt::Status {
            // An empty answer means the donors could not be read, which is reported as a read
            // failure.
            const auto named = services::standingCodes(DAVATELJI, donorField, {code});
            if (!named) {
                return rt::Failure::now(cp("čitanje davatelja"));
            }
            if (!named->empty()) {
                return rt::Failure::plain(
                    cp("druga radna stanica u međuvremenu je upisala šifru davatelju"));
            }
            // The code-list row is read again inside the transaction, through the caller's
            // callback, before it is erased.
            if (!readRow() || !table.erase()) {
                return rt::Failure::now(std::string(step));
            }
            return {};
        });
}

// Deletes organisations that no donor names. The lookup by DA_KORGANIZACIJA outside the
// transaction only skips organisations in use or rows already gone. deleteUnlessADonorNames
// repeats the donor check inside the transaction.
std::string job5(TidyUpProgress& p) {
    services::FailedWrites failed;
    std::vector<std::int32_t> organisations;
    ORGANIZACIJE.clear();
    if (ORGANIZACIJE.set(ORG_PRIMARY)) {
        while (ORGANIZACIJE.next()) {
            organisations.push_back(ORGANIZACIJE->ID);
        }
    }
    for (const std::int32_t id : organisations) {
        DAVATELJI.clear();
        DAVATELJI->ID_ORGANIZACIJE = id;
        if (DAVATELJI.get(DA_KORGANIZACIJA) || !readOrganisation(id)) {
            continue;
        }
        const std::string named =
            trimmed(ORGANIZACIJE->NAZIV.view()) + " " + trimmed(ORGANIZACIJE->MJESTO.view());
        const rt::Status deleted = deleteUnlessADonorNames(
            ORGANIZACIJE, "DA:ID_ORGANIZACIJE", id, [id] { return readOrganisation(id); },
            "brisanje organizacije");
        if (deleted) {
            p.counted();
            tell("Obrisana: " + named);
            continue;
        }
        // Covers a failed read, a failed erase, and an organisation another workstation gave to a
        // donor meanwhile; each is noted under the organisation's name and place.
        failed.note(named, deleted.failure());
        if (failed.serverLost()) {
            break;
        }
    }
    return "Obrisano " + number(p.count) + " organizacija" +
           writesLeft(failed, deleting(), "organizacija", "prva");
}

// Reports every donor whose organisation number has no organisation row, with the organisation
// name and place stored in the donor.
std::string job5_1(TidyUpProgress& p) {
    bool sent = false;
    for (const std::int32_t donor : donorsByStatement(sent)) {
        if (!readDonorRow(donor) || readOrganisation(DAVATELJI->ID_ORGANIZACIJE)) {
            continue;
        }
        p.counted();
        tell("Ne postoji organizacija: " + number(DAVATELJI->ID_ORGANIZACIJE) + " " +
             trimmed(DAVATELJI->NAZIVORGANIZACIJE.view()) + " " +
             trimmed(DAVATELJI->MJESTOORGANIZACIJE.view()));
    }
    return "Nedostaje " + number(p.count) + " organizacija";
}

// Same flow as job 5 for settlements: an in-use check by DA_KMJESTO on ID_PREBIVALISTA, then the
// transactional delete.
std::string job6(TidyUpProgress& p) {
    services::FailedWrites failed;
    std::vector<std::int32_t> settlements;
    NASELJA.clear();
    if (NASELJA.set(NAS_PRIMARY)) {
        while (NASELJA.next()) {
            settlements.push_back(NASELJA->SIFRANASELJA);
        }
    }
    for (const std::int32_t code : settlements) {
        DAVATELJI.clear();
        DAVATELJI->ID_PREBIVALISTA = code;
        if (DAVATELJI.get(DA_KMJESTO) || !readSettlement(code)) {
            continue;
        }
        const std::string named = trimmed(NASELJA->NAZIVNASELJA.view());
        const rt::Status deleted = deleteUnlessADonorNames(
            NASELJA, "DA:ID_PREBIVALISTA", code, [code] { return readSettlement(code); },
            "brisanje naselja");
        if (deleted) {
            p.counted();
            tell("Obrisana: " + named);
            continue;
        }
        failed.note(named, deleted.failure());
        if (failed.serverLost()) {
            break;
        }
    }
    return "Obrisano " + number(p.count) + " naselja" +
           writesLeft(failed, deleting(), "naselja", "prvo");
}

// Reports every donor whose settlement code has no settlement row, showing the code and the
// donor's place name.
std::string job7_1(TidyUpProgress& p) {
    bool sent = false;
    for (const std::int32_t donor : donorsByStatement(sent)) {
        if (!readDonorRow(donor) || readSettlement(DAVATELJI->ID_PREBIVALISTA)) {
            continue;
        }
        p.counted();
        tell(cp("Ne postoji prebivalište: ") + number(DAVATELJI->ID_PREBIVALISTA) + " " +
             trimmed(DAVATELJI->MJESTO.view()));
    }
    return "Nedostaje " + number(p.count) + cp(" prebivališta/naselja");
}

} // namespace

// Jobs 1, 5 and 6: the same three whose buttons in the window carry a question.
bool tidyUpDeletes(TidyUpJob job) {
    return job == TidyUpJob::Job1 || job == TidyUpJob::Job5 || job == TidyUpJob::Job6;
}

// Traces: "A " with "+" trims to "A", which is unsigned, so the result is "A+". "AB" with "-"
// gives "AB-". "0+" with "-" is already signed and stays "0+". substr(0, 3) cuts anything longer.
std::string joinedBloodGroup(std::string_view group, std::string_view rh) {
    std::string joined = trimmed(group);
    // The empty check comes first, since back() needs at least one character.
    const bool signed_ = !joined.empty() && (joined.back() == '+' || joined.back() == '-');
    if (!signed_) {
        joined += trimmed(rh);
    }
    return joined.substr(0, 3);
}

namespace {

// The job's number as its button's caption begins.
std::string_view jobNumber(TidyUpJob job) {
    // Indexed by the enum's value, so the order must follow TidyUpJob (Job1 = 0 … Job7_1 = 8).
    // at() throws std::out_of_range for any value outside the nine.
    static constexpr std::array<std::string_view, 9> numbers{"1", "1.1", "2", "3",  "4",
                                                             "5", "5.1", "6", "7.1"};
    return numbers.at(static_cast<std::size_t>(job));
}

std::string runJob(TidyUpJob job, TidyUpProgress& progress) {
    switch (job) {
    case TidyUpJob::Job1:
        return job1(progress);
    case TidyUpJob::Job1_1:
        return job1_1(progress);
    case TidyUpJob::Job2:
        return job2(progress);
    case TidyUpJob::Job3:
        return job3(progress);
    case TidyUpJob::Job4:
        return job4(progress);
    case TidyUpJob::Job5:
        return job5(progress);
    case TidyUpJob::Job5_1:
        return job5_1(progress);
    case TidyUpJob::Job6:
        return job6(progress);
    case TidyUpJob::Job7_1:
        return job7_1(progress);
    }
    // Reached only for a value that is none of the nine enumerators; that gives an empty result
    // message.
    return {};
}

} // namespace

std::string runTidyUpJob(TidyUpJob job, TidyUpProgress& progress) {
    // Zeroed here, so each job starts counting from 0, whatever the previous job left.
    progress.count = 0;
    // Every row the job changes or deletes is kept in the history under the job's name.
    const services::HistoryReason reason(
        DAVATELJI,
        rt::utf8ToCp1250("Sređivanje i spajanje podataka, posao ") + std::string(jobNumber(job)));
    return runJob(job, progress);
}

} // namespace donations
