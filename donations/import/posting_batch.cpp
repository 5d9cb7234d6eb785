#include "donations/import/posting_batch.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/failure.h"
#include "runtime/core/text.h"
#include "runtime/data/record_sql.h"
#include "runtime/data/save_transaction.h"
#include "runtime/data/transaction.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/donor_rules/donation_dates.h"
#include "services/donor_rules/parent_codes.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <tuple>

namespace donations {

namespace {

using rt::data::BoundStatement;
using rt::data::Value;

struct RowResult {
    enum class Kind : std::uint8_t { Posted, Skipped, Failed } kind = Kind::Skipped;
    std::string failure;
    std::int32_t donor = 0;
    std::int32_t category = 0; // the award category the row's total reaches, 0 none
    bool awarded = false;
    std::string notice; // when the donor lacks the award row of the category
};

using DonationKey = std::tuple<std::int32_t, std::int32_t, std::int32_t>; // donor, drive, date

// Numbers as a list of bound values: "?,?,?".
void appendList(BoundStatement& s, const std::set<std::int32_t>& numbers) {
    bool first = true;
    for (std::int32_t n : numbers) {
        s << (first ? "" : ",") << Value(std::int64_t{n});
        first = false;
    }
}

DonationKey keyOfRow() {
    return {PODCSV->IDDAVATELJA, PODCSV->IDAKCIJE, PODCSV->DATUM};
}

// Whether the rows of a result were read up to its end (not cut short by a failure).
bool readToTheEnd() {
    return rt::errorCode() == rt::error::RecordNotAvailable;
}

// Inside a batch, a value that the server would change on its way into a column (a text cut
// short, a NULL where the column takes none) fails the statement instead of passing with a
// warning: the rows then go the row-by-row way, which does with them what it always did.
class StrictValues {
public:
    StrictValues()
        : on_(QXSELECT.sql("SET @vomar_import_sql_mode = @@SESSION.sql_mode, SESSION sql_mode = "
                           "CONCAT(@@SESSION.sql_mode, IF(@@SESSION.sql_mode = '', '', ','), "
                           "'STRICT_ALL_TABLES')")) {}
    ~StrictValues() {
        if (on_) {
            QXSELECT.sql("SET SESSION sql_mode = @vomar_import_sql_mode");
        }
    }
    StrictValues(const StrictValues&) = delete;
    StrictValues& operator=(const StrictValues&) = delete;
    bool on() const { return on_; }

private:
    bool on_;
};

class Batch {
public:
    Batch(const std::vector<PodcsvRecord>& rows, std::size_t first, std::size_t last,
          PostingLookups& lookups, const ReadStep& step)
        : rows_(rows), first_(first), last_(last), lookups_(lookups), step_(step) {}

    // Done when every row of the batch (up to a cancel) is written and committed; NotDone when
    // nothing of it was; Unknown when the commit's answer was lost and what it did could not be
    // found out.
    CommitOutcome post(services::RowNumbers& numbers) {
        rt::data::Transaction transaction(
            {&DAVATELJI, &EVIDENCIJA, &EVIDENCIJAPRIZNANJA, &KATPRIZNANJA, &QXSELECT});
        if (!transaction.started() || !readDonors() || !readLatestDonations() || !readRecorded()) {
            return notDone();
        }
        compose();
        if (!readAwards()) {
            return notDone();
        }
        if (const auto gone = goneCodes(); !gone) {
            return notDone();
        } else if (!gone->empty()) {
            // Another workstation changed or deleted a code since the rows were checked: the
            // rows go the row-by-row way, where each takes the donor's code or is refused.
            failure_ =
                services::codeGoneFailure(*gone->front().relation->parent, gone->front().code);
            return CommitOutcome::NotDone;
        }
        {
            StrictValues strict;
            if (!strict.on() || !write(numbers)) {
                return notDone();
            }
        }
        if (transaction.commit()) {
            return keptAfterCommit();
        }
        failure_ = rt::Failure::now();
        return commitOutcome(donations_);
    }

    // Why the batch was not done (after post answered NotDone).
    const rt::Failure& failure() const { return failure_; }

    // Gives back the numbers that the donations of a batch that failed would have taken.
    void releaseNumbers(services::RowNumbers& numbers) const {
        if (numbered_) {
            numbers.release(donations_.front().ID, donations_.back().ID);
        }
    }

    // Whether the rows were composed (stepped through): not when a read before failed.
    bool composed() const { return composed_; }
    // Rows handled so far, from the first (all of them unless the posting was cancelled).
    std::size_t handled() const { return handled_; }
    bool cancelled() const { return cancelled_; }

    void report(PostingOutcome& outcome) const {
        for (const RowResult& r : results_) {
            switch (r.kind) {
            case RowResult::Kind::Posted:
                ++outcome.posted;
                if (r.awarded) {
                    ++outcome.awarded;
                } else if (!r.notice.empty()) {
                    outcome.notices.push_back(r.notice);
                }
                break;
            case RowResult::Kind::Skipped:
                ++outcome.skipped;
                break;
            case RowResult::Kind::Failed:
                outcome.failed(r.failure, rt::Failure::plain(r.failure));
                break;
            }
        }
    }

    // As report, after a commit whose outcome is not known: the rows it was to post are
    // reported as such.
    void reportUnknown(PostingOutcome& outcome) const {
        for (std::size_t k = 0; k < results_.size(); ++k) {
            const RowResult& r = results_[k];
            if (r.kind == RowResult::Kind::Posted) {
                *PODCSV = rows_[first_ + k];
                // the commit's failure, or the donations missing after it
                outcome.failed(notKept_ ? rowNotKept() : rowWithUnknownOutcome(), failure_);
            } else if (r.kind == RowResult::Kind::Skipped) {
                ++outcome.skipped;
            } else {
                outcome.failed(r.failure, rt::Failure::plain(r.failure));
            }
        }
    }

private:
    // After a commit that the server answered ok: whether it kept the batch's donations, by
    // one read of the numbers they took. A transaction that a statement's failure ended
    // unseen (a cluster's node may end it for another node's write) commits whatever came
    // after, so the answer alone is not taken for the batch: missing donations make it
    // Unknown, each row told as not kept, and the numbers stay taken.
    CommitOutcome keptAfterCommit() {
        if (donations_.empty()) {
            return CommitOutcome::Done;
        }
        const CommitOutcome kept = commitOutcome(donations_);
        if (kept == CommitOutcome::Done) {
            return CommitOutcome::Done;
        }
        if (kept == CommitOutcome::NotDone) {
            notKept_ = true;
            failure_ = rt::Failure::plain(
                rt::utf8ToCp1250("poslužitelj je potvrdio upis skupine, a davanja nema"));
        } else {
            failure_ = rt::Failure::now(rt::utf8ToCp1250("provjera upisane skupine"));
        }
        return CommitOutcome::Unknown;
    }

    static std::string rowNotKept() {
        return postingRowName() +
               rt::utf8ToCp1250(": poslužitelj nije zadržao upisano davanje iako je potvrdio "
                                "upis; prije ponovnog upisa provjerite broj davanja davatelja");
    }

    // The batch is not done, for the reason of the thread's error now (taken before the
    // rollback).
    CommitOutcome notDone() {
        failure_ = rt::Failure::now();
        return CommitOutcome::NotDone;
    }

    // The donors of the rows, locked until the batch ends: the fields that the posting reads.
    bool readDonors() {
        std::set<std::int32_t> ids;
        for (std::size_t i = first_; i < last_; ++i) {
            if (rows_[i].IDDAVATELJA != 0 && rows_[i].IDAKCIJE != 0) {
                ids.insert(rows_[i].IDDAVATELJA);
            }
        }
        if (ids.empty()) {
            return true;
        }
        BoundStatement s("SELECT " +
                         rt::data::recordSelectList(DAVATELJI.declaration(), postingDonorFields()) +
                         " FROM " + rt::data::sqlTableOf(DAVATELJI) + " WHERE id IN (");
        appendList(s, ids);
        s << ") FOR UPDATE";
        if (!DAVATELJI.sql(s.text(), s.parameters())) {
            return false;
        }
        while (DAVATELJI.next()) {
            donors_[DAVATELJI->ID] = *DAVATELJI;
        }
        // A read cut short (a connection lost) would leave donors out as if missing.
        if (!readToTheEnd()) {
            return false;
        }
        read_ = donors_;
        return true;
    }

    // The date of the latest stored donation of each of the rows' donors (locked already).
    bool readLatestDonations() {
        std::set<std::int32_t> ids;
        for (const auto& [id, donor] : donors_) {
            ids.insert(id);
        }
        auto latest = services::lastDonationsOf(ids);
        if (!latest) {
            return false;
        }
        latest_ = std::move(*latest);
        return true;
    }

    // The donations of the rows' donors, drives and dates that are recorded already: the
    // records of the rows' donors at the rows' drives, sorted out by their dates here.
    bool readRecorded() {
        std::set<std::int32_t> donors;
        std::set<std::int32_t> drives;
        for (std::size_t i = first_; i < last_; ++i) {
            const PodcsvRecord& row = rows_[i];
            if (row.IDDAVATELJA != 0 && row.IDAKCIJE != 0) {
                donors.insert(row.IDDAVATELJA);
                drives.insert(row.IDAKCIJE);
            }
        }
        if (donors.empty()) {
            return true;
        }
        // The key's columns only: the server answers from the key alone.
        BoundStatement s("SELECT " +
                         rt::data::recordSelectList(EVIDENCIJA.declaration(),
                                                    {"ID_DAVATELJA", "ID_AKCIJE", "DATUM"}) +
                         " FROM " + rt::data::sqlTableOf(EVIDENCIJA) + " WHERE id_davatelja IN (");
        appendList(s, donors);
        s << ") AND id_akcije IN (";
        appendList(s, drives);
        s << ")";
        if (!EVIDENCIJA.sql(s.text(), s.parameters())) {
            return false;
        }
        while (EVIDENCIJA.next()) {
            recorded_.insert({EVIDENCIJA->ID_DAVATELJA, EVIDENCIJA->ID_AKCIJE, EVIDENCIJA->DATUM});
        }
        return readToTheEnd();
    }

    // Each row in turn, as the row-by-row posting composes it.
    void compose() {
        composed_ = true;
        for (std::size_t i = first_; i < last_; ++i) {
            *PODCSV = rows_[i];
            results_.push_back(composeRow());
            handled_ = i - first_ + 1;
            if (step_ && !step_()) {
                cancelled_ = true;
                break;
            }
        }
    }

    RowResult composeRow() {
        RowResult result;
        if (std::string refusal = rowRefusal(); !refusal.empty()) {
            result.kind = RowResult::Kind::Failed;
            result.failure = std::move(refusal);
            return result;
        }
        if (recorded_.contains(keyOfRow())) {
            return result;
        }
        const auto donor = donors_.find(PODCSV->IDDAVATELJA);
        if (donor == donors_.end()) {
            result.kind = RowResult::Kind::Failed;
            result.failure = postingRowName() + ": ne postoji davatelj";
            return result;
        }
        *DAVATELJI = donor->second;
        composeDonation(lookups_);
        donations_.push_back(*EVIDENCIJA);
        std::int32_t& latest = latest_[donor->first];
        updateDonor(latest, lookups_.ban());
        latest = std::max(latest, PODCSV->DATUM);
        donor->second = *DAVATELJI;
        changed_.insert(donor->first);
        recorded_.insert(keyOfRow());
        result.kind = RowResult::Kind::Posted;
        result.donor = donor->first;
        result.category = reachedCategory(lookups_);
        if (result.category != 0) {
            result.notice = missingAwardNotice();
        }
        return result;
    }

    // The award rows of the categories that the rows reach, locked until the batch ends; a
    // row that is not received yet is marked due.
    bool readAwards() {
        std::set<std::pair<std::int32_t, std::int32_t>> pairs;
        for (const RowResult& r : results_) {
            if (r.category != 0) {
                pairs.insert({r.donor, r.category});
            }
        }
        if (pairs.empty()) {
            return true;
        }
        BoundStatement s("SELECT " + rt::data::recordSelectList(EVIDENCIJAPRIZNANJA.declaration()) +
                         " FROM " + rt::data::sqlTableOf(EVIDENCIJAPRIZNANJA) +
                         " WHERE (id_davatelja, kategorija) IN (");
        bool firstPair = true;
        for (const auto& [donor, category] : pairs) {
            s << (firstPair ? "(" : ",(") << Value(std::int64_t{donor}) << ","
              << Value(std::int64_t{category}) << ")";
            firstPair = false;
        }
        s << ") FOR UPDATE";
        if (!EVIDENCIJAPRIZNANJA.sql(s.text(), s.parameters())) {
            return false;
        }
        std::map<std::pair<std::int32_t, std::int32_t>, EvidencijaPriznanjaRecord> found;
        while (EVIDENCIJAPRIZNANJA.next()) {
            const auto pair =
                std::make_pair(EVIDENCIJAPRIZNANJA->ID_DAVATELJA, EVIDENCIJAPRIZNANJA->KATEGORIJA);
            if (!found.contains(pair) || EVIDENCIJAPRIZNANJA->ID < found[pair].ID) {
                found[pair] = *EVIDENCIJAPRIZNANJA;
            }
            awardsRead_[EVIDENCIJAPRIZNANJA->ID] = *EVIDENCIJAPRIZNANJA;
        }
        if (!readToTheEnd()) {
            return false;
        }
        for (RowResult& r : results_) {
            const auto award = found.find({r.donor, r.category});
            if (r.category == 0 || award == found.end()) {
                continue;
            }
            r.awarded = true;
            // A received award stays received.
            if (rt::clip(award->second.PRIMIOPRIZNANJE.view()) != "DA") {
                award->second.PRIMIOPRIZNANJE = "NE";
                due_[award->second.ID] = award->second;
            }
        }
        return true;
    }

    // The codes that the donations name (their donors', drives', sites', settlements' and
    // organisations'), read again with a shared lock until the batch ends, in one statement a
    // table: those that name nothing; none when a read failed.
    std::optional<std::vector<services::GoneCode>> goneCodes() const {
        std::vector<const std::byte*> records;
        for (const EvidencijaRecord& donation : donations_) {
            records.push_back(bytes(donation));
        }
        return services::goneParentCodes(EVIDENCIJA, records);
    }

    bool write(services::RowNumbers& numbers) {
        if (!donations_.empty()) {
            const auto number = numbers.reserve(static_cast<std::int64_t>(donations_.size()));
            if (!number) {
                return false;
            }
            numbered_ = true;
            std::vector<const std::byte*> records;
            for (std::size_t k = 0; k < donations_.size(); ++k) {
                donations_[k].ID =
                    static_cast<std::int32_t>(*number + static_cast<std::int64_t>(k));
                records.push_back(bytes(donations_[k]));
            }
            const auto insert = rt::data::insertRecords(EVIDENCIJA, records);
            if (!EVIDENCIJA.sqlEach(insert.text, insert.sets)) {
                return false;
            }
        }
        std::vector<std::pair<const std::byte*, const std::byte*>> donors;
        for (std::int32_t id : changed_) {
            donors.emplace_back(bytes(read_.at(id)), bytes(donors_.at(id)));
        }
        if (!writeChanges(DAVATELJI, donors)) {
            return false;
        }
        std::vector<std::pair<const std::byte*, const std::byte*>> awards;
        for (const auto& [id, award] : due_) {
            awards.emplace_back(bytes(awardsRead_.at(id)), bytes(award));
        }
        return writeChanges(EVIDENCIJAPRIZNANJA, awards);
    }

    template <class Record>
    static const std::byte* bytes(const Record& record) {
        return reinterpret_cast<const std::byte*>(&record);
    }

    // The rows (as read, as they are to be) written back: the columns that changed in any.
    static bool
    writeChanges(rt::data::TableBase& table,
                 const std::vector<std::pair<const std::byte*, const std::byte*>>& rows) {
        const auto fields = rt::data::changedFields(table.declaration(), rows);
        if (fields.empty()) {
            return true;
        }
        std::vector<const std::byte*> records;
        for (const auto& row : rows) {
            records.push_back(row.second);
        }
        const auto update = rt::data::updateRecords(table, fields, records);
        return table.sqlEach(update.text, update.sets);
    }

    const std::vector<PodcsvRecord>& rows_;
    std::size_t first_;
    std::size_t last_;
    PostingLookups& lookups_;
    const ReadStep& step_;
    std::size_t handled_ = 0;
    bool composed_ = false;
    bool cancelled_ = false;
    bool numbered_ = false; // the donations hold numbers kept for them
    bool notKept_ = false;  // committed, and the donations were not there after
    rt::Failure failure_;
    std::vector<RowResult> results_;
    std::map<std::int32_t, DavateljiRecord> read_;   // the donors as read
    std::map<std::int32_t, DavateljiRecord> donors_; // as the rows leave them
    std::map<std::int32_t, std::int32_t> latest_;    // donor: the date of its latest donation
    std::set<DonationKey> recorded_;
    std::vector<EvidencijaRecord> donations_;
    std::set<std::int32_t> changed_;
    std::map<std::int32_t, EvidencijaPriznanjaRecord> awardsRead_;
    std::map<std::int32_t, EvidencijaPriznanjaRecord> due_;
};

} // namespace

void postBatch(const std::vector<PodcsvRecord>& rows, std::size_t first, std::size_t last,
               services::RowNumbers& numbers, PostingLookups& lookups, const ReadStep& step,
               PostingOutcome& outcome) {
    // The first attempt that gets as far as the rows steps through them. A batch that met
    // another save (a deadlock, a lock wait) runs again whole over the rows that attempt stepped
    // through, without their steps; an attempt that met it before the rows (in the reads of
    // the donors) stepped through none, and the next steps through all of them.
    const ReadStep noSteps;
    std::unique_ptr<Batch> batch;
    bool composed = false;
    std::size_t handled = 0;
    bool cancelled = false;
    CommitOutcome posted = CommitOutcome::NotDone;
    static_cast<void>(rt::data::retryMeetings([&]() -> rt::Status {
        if (batch != nullptr) {
            batch->releaseNumbers(numbers);
        }
        batch = std::make_unique<Batch>(rows, first, composed ? first + handled : last, lookups,
                                        composed ? noSteps : step);
        posted = batch->post(numbers);
        if (!composed && batch->composed()) {
            composed = true;
            handled = batch->handled();
            cancelled = batch->cancelled();
        }
        return posted == CommitOutcome::NotDone ? rt::Status(batch->failure()) : rt::Status();
    }));
    switch (posted) {
    case CommitOutcome::Done:
        batch->report(outcome);
        outcome.cancelled = cancelled;
        return;
    case CommitOutcome::Unknown:
        // Its numbers stay taken: the rows may hold them.
        batch->reportUnknown(outcome);
        outcome.cancelled = cancelled;
        return;
    case CommitOutcome::NotDone:
        break;
    }
    // Row by row: the rows already stepped through without steps, the rest with them.
    batch->releaseNumbers(numbers);
    const std::size_t stepped = first + handled;
    for (std::size_t i = first; i < stepped; ++i) {
        *PODCSV = rows[i];
        postRow(numbers, lookups, outcome);
    }
    if (cancelled) {
        outcome.cancelled = true;
        return;
    }
    for (std::size_t i = stepped; i < last; ++i) {
        *PODCSV = rows[i];
        postRow(numbers, lookups, outcome);
        if (step && !step()) {
            outcome.cancelled = true;
            return;
        }
    }
}

} // namespace donations
