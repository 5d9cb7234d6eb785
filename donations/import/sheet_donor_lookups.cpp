/*
 * Looks up the donors of spreadsheet rows in batches. send queues one query for a range of rows on
 * background connections. fillNext, fillAnswered and fill then write the found donor numbers back
 * into those rows, a batch at a time, in the order the batches were sent. When no connection can
 * be set up, or a batch's query fails, each row of that batch is looked up alone with
 * lookUpSheetDonor. A row whose donor is not found gets 0.
 */
#include "donations/import/sheet_donor_lookups.h"

#include "donations/import/reading.h"
#include "runtime/core/text.h"
#include "runtime/data/odbc/owner.h"
#include "runtime/data/odbc/parameters.h"
#include "runtime/data/record_sql.h"
#include "services/datamodel/datamodel_tables.h"

namespace donations {

namespace {

// Lookups running at the same time: the server answers each in a few milliseconds; with eight
// connections a long list's lookups keep up with its reading (with four the last ones ended
// some 50 ms after the reading, and the staging waited for them).
constexpr std::size_t lookupConnections = 8;

// Empty when DAVATELJI has no owner or it cannot be parsed; send then queues its batches without a
// ticket.
std::optional<std::string> donorsConnectionString() {
    const auto& owner = DAVATELJI.declaration().owner;
    const auto parsed = rt::data::parseOdbcOwner(owner ? owner() : std::string());
    if (!parsed) {
        return std::nullopt;
    }
    return rt::data::odbcConnectionString(*parsed);
}

// A null cell gives 0; any other cell is trimmed and read as a whole number.
std::int32_t integerOf(const rt::data::odbc::Cell& cell) {
    return cell ? static_cast<std::int32_t>(rt::valInteger(rt::trim(*cell))) : 0;
}

} // namespace

SheetDonorLookups::SheetDonorLookups() = default;

SheetDonorLookups::~SheetDonorLookups() = default;
SheetDonorLookups::SheetDonorLookups(SheetDonorLookups&&) noexcept = default;
SheetDonorLookups& SheetDonorLookups::operator=(SheetDonorLookups&&) noexcept = default;

void SheetDonorLookups::send(const std::vector<PodcsvRecord>& rows, std::size_t first,
                             std::size_t end) {
    if (first >= end) {
        return;
    }
    // Set up only on the first non-empty batch; a failure there is not retried, so every later
    // batch also goes without a ticket.
    if (!started_) {
        started_ = true;
        if (const auto connection = donorsConnectionString()) {
            collations_ = rt::data::textCollations(DAVATELJI);
            queries_ =
                std::make_unique<rt::data::BackgroundQueries>(*connection, lookupConnections);
        }
    }
    // A batch without a ticket is queued as well, so that fillNext takes batches in the order they
    // were sent.
    Sent sent{first, end, std::nullopt};
    if (queries_) {
        std::vector<DavateljiRecord> keys;
        keys.reserve(end - first);
        for (std::size_t i = first; i < end; ++i) {
            keys.push_back(sheetDonorKey(rows[i]));
        }
        std::vector<const std::byte*> records;
        records.reserve(keys.size());
        for (const auto& key : keys) {
            records.push_back(reinterpret_cast<const std::byte*>(&key));
        }
        // One query for the whole batch, by the DA_KONTROLA2 key; fillNext reads each answer row
        // as the row's position in the batch, then DA:ID.
        const auto lookup =
            rt::data::firstByKey(DAVATELJI, DA_KONTROLA2.index,
                                 DAVATELJI.declaration().fieldIndex("DA:ID"), records, collations_);
        sent.ticket =
            queries_->submit(lookup.text(), rt::data::odbc::parametersOf(lookup.parameters()));
    }
    sent_.push_back(sent);
}

bool SheetDonorLookups::fillNext(std::vector<PodcsvRecord>& rows) {
    if (sent_.empty()) {
        return false;
    }
    const Sent sent = sent_.front();
    sent_.pop_front();
    filled_ = sent.end;
    std::optional<rt::data::BackgroundQueries::Answer> answer;
    if (sent.ticket) {
        answer = queries_->await(*sent.ticket);
    }
    // The fallback overwrites the PODCSV buffer with each row in turn.
    if (!answer || !answer->ok) {
        // Each row alone, as a keyed read.
        for (std::size_t i = sent.first; i < sent.end; ++i) {
            *PODCSV = rows[i];
            lookUpSheetDonor();
            rows[i].IDDAVATELJA = PODCSV->IDDAVATELJA;
        }
        return true;
    }
    const std::size_t count = sent.end - sent.first;
    std::vector<std::int32_t> found(count, 0);
    std::vector<bool> answered(count, false); // the first row of an index answers
    for (const auto& row : answer->rows) {
        if (row.size() < 2) {
            continue;
        }
        // For a batch of rows 10 to 19, an answer row (2, 415) gives rows[12] donor 415. A later
        // answer row with index 2 is ignored, and an index of 10 or more is skipped.
        const auto index = static_cast<std::size_t>(integerOf(row[0]));
        if (index < count && !answered[index]) {
            found[index] = integerOf(row[1]);
            answered[index] = true;
        }
    }
    // Rows with no answer row are set to 0, replacing any donor they held.
    for (std::size_t i = 0; i < count; ++i) {
        rows[sent.first + i].IDDAVATELJA = found[i];
    }
    return true;
}

void SheetDonorLookups::fillAnswered(std::vector<PodcsvRecord>& rows) {
    // Stops at the first batch still waiting, so it never blocks.
    while (!sent_.empty() && (!sent_.front().ticket || queries_->answered(*sent_.front().ticket))) {
        fillNext(rows);
    }
}

// Blocks until every queued batch is filled.
void SheetDonorLookups::fill(std::vector<PodcsvRecord>& rows) {
    while (fillNext(rows)) {
    }
}

} // namespace donations
