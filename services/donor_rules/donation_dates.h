#pragma once

// The one rule of a donor's last-donation and ban dates, whichever way a donation came in
// (the donation forms, the import, the batch corrections, the recomputation of a drive): the
// last donation is the date of the donor's latest donation row, refused rows included; a donor
// without a row keeps the date he has (donations carried over from before the system leave a
// date and no row). The ban runs from the last donation for the months of the donor's sex; a
// donor without a sex or without a last donation (date 0) has no ban date (0).
//
//   const auto last = services::lastDonationOf(DAVATELJI->ID);
//   if (last) {
//       services::setDonationDates(*DAVATELJI, *last, monthsOfTheDonorsSex);
//   }

#include "services/datamodel/datamodel_tables.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>

namespace services {

// The ban date after a last donation on `lastDonation` (a day number; 0 for none) for a ban
// of `months` months: the month moves on by `months` (carrying into the next year), the day
// stays, and a day past the end of the month carries into the following month.
//
//   15.10.2011 + 4 -> 15.02.2012      31.01.2011 + 3 -> 01.05.2011
//   30.11.2012 + 3 -> 02.03.2013      0 + 3 -> 29.02.2000 (a date long past: no ban)
std::int32_t banUntil(std::int32_t lastDonation, int months);

// Sets DA:DATZADDARIVANJA to `latestRow`, the date of the donor's latest donation row (0 for
// none: the stored date stays), and DA:ZABRANADARIVANJADO to the ban that follows that date
// after `months` months (services::banUntil), or to 0 when the date is 0 or the donor's sex
// is blank. `removedRow`: the date of the donor's row that the caller has just deleted or
// given to another donor (0 for none); a donor left without rows whose stored date is that
// row's had it from the row, and is left without a date.
void setDonationDates(DavateljiRecord& donor, std::int32_t latestRow, int months,
                      std::int32_t removedRow = 0);

// The date of the donor's latest donation row, refused ones included, as the calling thread's
// connection sees it (its own transaction's rows among them); 0 when the donor has none.
// Nothing when the server refused the statement (the thread's error says why).
std::optional<std::int32_t> lastDonationOf(std::int32_t donor);

// The same for several donors in one statement: the donors without a row are not in the map.
std::optional<std::map<std::int32_t, std::int32_t>>
lastDonationsOf(const std::set<std::int32_t>& donors);

} // namespace services
