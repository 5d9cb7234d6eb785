#pragma once

// One staged row as the posting writes it: the donation record composed from the row, the
// row's data onto its donor, the award category that the donor's new total reaches, and the
// posting of a single row in a transaction of its own. Works on the PODCSV, DAVATELJI,
// EVIDENCIJA and EVIDENCIJAPRIZNANJA buffers of the calling thread.

#include "donations/import/posting.h"
#include "services/donor_rules/ban_months.h"
#include "services/donor_rules/row_numbers.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace donations {

// What the posting reads again and again: the address of a site and the award category of a
// sex and a total, each read once in a posting.
class PostingLookups {
public:
    explicit PostingLookups(const services::BanMonths& ban) : ban_(ban) {}

    // The months of the donation ban, read before the posting began.
    const services::BanMonths& ban() const { return ban_; }
    std::string siteAddress(std::int32_t site);
    // The category whose minimum the total equals for the sex; 0 when there is none.
    std::int32_t category(const std::string& sex, std::int32_t total);

private:
    const services::BanMonths& ban_;
    std::map<std::int32_t, std::string> sites_;
    std::map<std::pair<std::string, std::int32_t>, std::int32_t> categories_;
};

// "Surname First name (donor number)" of the row in the PODCSV buffer.
std::string postingRowName();
// Why the last operation failed (rt::Failure::reason): the server's own message for a refused
// statement.
std::string postingError();
// The text of a row that lacks its donor or drive number.
std::string rowWithoutNumbers();

// Whether the row in the PODCSV buffer names its donor and drive.
bool rowHasNumbers();

// Why the row in the PODCSV buffer cannot be posted as it stands (no donor or drive number, a
// total out of range); empty when it can.
std::string rowRefusal();

// The donation record of the row in PODCSV into the EVIDENCIJA buffer (its number left 0),
// with the organisation of the donor in the DAVATELJI buffer; a refused row ("Dao krv" NE)
// takes the ordinal 0.
void composeDonation(PostingLookups& lookups);

// The row's data onto the donor in the DAVATELJI buffer: the contact data and sex that the
// row holds, the counters (a refused row moves none), and the last-donation and ban dates by
// the rule of services/donor_rules/donation_dates.h, from the row's date (a refusal's too) and
// `latestStored`, the date of the donor's latest stored donation row (0 for none), with the
// months of `ban`.
void updateDonor(std::int32_t latestStored, const services::BanMonths& ban);

// The DAVATELJI fields that composeDonation, updateDonor, reachedCategory and
// missingAwardNotice read: a posting that reads its donors many at a time reads only these
// (the others stay as they are, as they are never written).
const std::vector<std::string_view>& postingDonorFields();

// The award category that the total of the donor in the DAVATELJI buffer reaches for the
// row's sex; 0 for none, and for a row of a donor who was refused (the row adds no donation to
// the total, so it reaches nothing).
std::int32_t reachedCategory(PostingLookups& lookups);

// The notice for a donor (in the DAVATELJI buffer) that lacks the award row of a category.
std::string missingAwardNotice();

// What a commit that failed did. Its answer may have been lost with the connection after the
// server had committed: whether the donation records it was to write (numbered as composed)
// are in the table says which. Asked again on a connection made anew while the connection
// keeps being lost, a bounded number of times; Unknown when no answer could be had.
enum class CommitOutcome : std::uint8_t { Done, NotDone, Unknown };
CommitOutcome commitOutcome(const std::vector<EvidencijaRecord>& donations);

// The text of a row whose commit's outcome could not be found out.
std::string rowWithUnknownOutcome();

// Posts the row in the PODCSV buffer in a transaction of its own and counts it in `outcome`.
void postRow(services::RowNumbers& numbers, PostingLookups& lookups, PostingOutcome& outcome);

} // namespace donations
