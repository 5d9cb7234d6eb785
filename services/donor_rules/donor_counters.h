#pragma once

// What a donor's donations decide: the date of the last donation, the date until which the
// donor may not give blood (the donation ban), and the donor's award rows, one per award
// category of the donor's sex, in the states "XX" (not yet due), "NE" (due, not received) and
// "DA" (received).
//
// The donation form, the processing of a drive, the donor form and the import call these on
// their own thread; they work on that thread's record buffers and leave them holding the
// rows last read or written.
//
//   const rt::Status awards = AZURIRAJPRIZNANJA(donor, DAVATELJI->SPOL.view(),
//                                               DAVATELJI->BROJDAVANJA +
//                                               DAVATELJI->BROJDARIVANJADO);
//   const rt::Status dates = AZURIRAJDATUMEDAVANJAZABRANE(donor);

#include "runtime/core/failure.h"
#include "services/donor_rules/ban_months.h"
#include "services/donor_rules/donation_dates.h"
#include "services/donor_rules/row_numbers.h"

#include <cstdint>
#include <string_view>
#include <vector>

// Sets DA:DATZADDARIVANJA to the date of the donor's latest donation row (refused ones
// count; 0 without one) and DA:ZABRANADARIVANJADO to that date plus the months of the named
// parameter ZABRANAMJM (sex "M") or ZABRANAMJZ (any other sex), or to 0 when the sex is
// blank, and writes the donor. A donor number without a row changes nothing and says nothing.
// Outside a transaction it runs in one of its own with the donor's row locked from the read to
// the write (rt::data::runSave); when that fails, nothing is written and, after the rollback,
// "Nije upisano!!!Greška kod ažuriranja davatelja N" says why. A ban parameter that is not set
// counts as 0 months and is named once the transaction has ended (services::BanMonths). Inside the
// caller's transaction it writes there and says nothing: a failure (a refused read or write) is
// handed back for the caller to roll back and tell. Outside one, what failed was told already.
rt::Status AZURIRAJDATUMEDAVANJAZABRANE(std::int32_t XIDDAVATELJA);

// Brings the award rows of the donor in line with `XBRDAVANJA` donations, for every category
// of the sex `XSPOL` (its first character) whose minimum is at least 1: a missing row is added
// (with the donor's names), an existing one takes the state of services::awardState. Never
// deletes a row. Shows nothing: it is called inside the save's transaction, and hands the first
// failure back (a donor number without a row, a read of the donor that failed, a refused read,
// add or write, with what it was
// doing and the server's own reason) for the caller to tell after its rollback; the categories
// after a failure are left alone.
rt::Status AZURIRAJPRIZNANJA(std::int32_t XDAVATELJ, std::string_view XSPOL,
                             std::int32_t XBRDAVANJA);

namespace services {

// Locks the rows of the donors (0 and numbers without a row are passed over) until the
// calling thread's transaction ends: another workstation that saves for one of them waits,
// and then reads what this one wrote. False with the error when the server refused (a lock
// not granted in time).
bool lockDonors(const std::vector<std::int32_t>& donors);

// The work of AZURIRAJDATUMEDAVANJAZABRANE without its message, for a caller that writes in
// a transaction of its own, with the ban months it read before the transaction opened:
// succeeds when the donor was written or has no row, else hands back what failed (nothing
// written; a read of the donor that failed is never taken for a donor without a row).
// `removedRow`: the date of the donor's row that the save deleted or gave to another donor
// (services::setDonationDates), 0 for none. `counts`: what the save moves the donor's counters
// by, written with the dates in the one write of the donor's row.
struct CountChange {
    std::int32_t recorded = 0; // DA:BROJDAVANJA
    std::int32_t carried = 0;  // DA:BROJDARIVANJADO
};
rt::Status writeDonationDates(std::int32_t donor, const BanMonths& ban, std::int32_t removedRow = 0,
                              CountChange counts = {});

// The state of a donor's award row in a category of minimum `minimum` after `donations`
// donations, from its state `current` (blank for a new row): "XX" while the minimum is not
// reached, whatever the state was; else "DA" when it was received, "NE" otherwise.
std::string_view awardState(std::int32_t minimum, std::int32_t donations, std::string_view current);

// The award rows are numbered by a services::RowNumbers over EVIDENCIJAPRIZNANJA and "EV:ID",
// which a caller keeps for the rows it adds at once.

// Adds the award row in the EVIDENCIJAPRIZNANJA record buffer under the next free number
// (RowNumbers::add). False with the error of the failed add (40 when the donor already has a
// row of that category).
bool addAwardRow(RowNumbers& numbers);

// Fills the EVIDENCIJAPRIZNANJA record buffer with the award row "XX" (not yet due) of the
// donor in the DAVATELJI record buffer, with its names, for the category in the KATPRIZNANJA
// record buffer.
void fillNotDueAwardRow();

// Adds the row that fillNotDueAwardRow fills, numbered as addAwardRow does.
bool addNotDueAwardRow(RowNumbers& numbers);

} // namespace services
