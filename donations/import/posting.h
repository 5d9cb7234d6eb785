#pragma once

// Posting the staged rows of an import ("4. Upis u evidenciju"): every row becomes a donation
// record of its donor and drive, and the donor's counters, last-donation and ban dates and the
// award row of the category that the new total reaches are brought up to date. The rows are
// posted in batches, each in one transaction (the donations, the donors, the award rows); when
// a batch fails, its rows are posted one by one, each in a transaction of its own, so that a
// row that fails leaves nothing behind and its donor as it was. A row whose donation is already
// recorded (same donor, drive and date) is passed over, so posting the same rows twice changes
// nothing. A list of more than one batch goes over two connections at once, with the outcome
// of the batches posted one after the other (see import_posting_lanes.h).
//
// DAVATELJI, EVIDENCIJA, EVIDENCIJAPRIZNANJA, KATPRIZNANJA, DAVALISTA, QXSELECT and the
// staging file must be open on the calling thread.

#include "donations/import/reading.h"
#include "runtime/core/failure.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace donations {

// A donor's counters after one more donation whose list states the total `total` (this
// donation included): the recorded count grows by one; when carried + recorded then differs
// from the total, the carried count takes the difference, and when that would fall below 0
// the recorded count becomes the total and nothing is carried. A total of 0 (a list without
// totals) only adds the one donation.
//
//   10 carried, 20 recorded, total 30 -> 9 carried, 21 recorded
//   10 carried, 20 recorded, total 15 -> 0 carried, 15 recorded
struct DonorCounts {
    std::int32_t carried = 0;  // DA:BROJDARIVANJADO
    std::int32_t recorded = 0; // DA:BROJDAVANJA
    friend bool operator==(const DonorCounts&, const DonorCounts&) = default;
};
DonorCounts countsAfterDonation(DonorCounts before, std::int32_t total);

struct PostingOutcome {
    int posted = 0;  // rows that became donation records
    int awarded = 0; // award rows marked due
    int skipped = 0; // rows already recorded
    bool cancelled = false;
    std::vector<std::string> failures; // one text per row that could not be posted
    // One text per row whose commit's reply was lost and whose outcome the server could not be
    // asked about: it may be recorded (a posting again passes it over then).
    std::vector<std::string> unknown;
    std::vector<std::string> notices; // donors without the award row of a reached category
    // Rows failed because the server could not be reached, on whichever thread posted them,
    // and why (rt::Failure::reason()).
    bool serverLost = false;
    std::string serverLostReason;

    // A row that could not be posted, told by `text`; `why` failed it: a server that could not
    // be reached marks the outcome as such, whatever the row's later statements answered.
    void failed(std::string text, const rt::Failure& why);
};

// The reason under which the history keeps the rows a posting writes.
inline constexpr std::string_view importReason = "Uvoz: upis u evidenciju";

PostingOutcome postStagedRows(const ReadStep& step);

// The final message of the posting.
std::string postingMessage(const PostingOutcome& outcome);

// "Upis broja davanja do novog programa": each staged total becomes its donor's count of
// donations carried over from before the system. Donors that do not exist, and rows whose
// total is out of range (their donors stay as they were), are reported.
int setCarriedCounts(std::vector<std::string>& missing);

// "Ažuriraj broj davanja u evidenciji": the staged total goes into the donation record of the
// row's donor and date (a total out of range changes nothing and counts as not updated). A
// write whose reply was lost while the server could not be asked counts apart, as not known;
// a lost server ends the run there (`serverLost`).
struct RecordCountOutcome {
    int updated = 0;
    int notUpdated = 0;
    int notKnown = 0;
    bool serverLost = false;
};
RecordCountOutcome setRecordCounts();

} // namespace donations
