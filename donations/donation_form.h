#pragma once

// UNOSEVIDAVANJA2: the form of one donation ("Unos podataka u evidenciju davanja"), called
// on the caller's thread with rt::GLOBALREQUEST 1 (insert: the drive in EVI:ID_AKCIJE and in
// the AKCIJE record buffer), 2 (change), 3 (delete) or 6 (view), the row in the EVIDENCIJA
// record buffer for 2, 3 and 6. It answers 1 (saved or deleted) or 2 in rt::GLOBALRESPONSE.
//
// The donor is found through the search text: entering the date field (or pressing the
// search button) searches the donor and copies the donor's data into the row; the drive's
// date and site are copied from the drive. "&Potvrda" checks the row (the donor has no
// donation at the drive yet, the sex is M or Z, donor, drive and site are chosen), then saves
// it together with the donor's counter and award rows in one transaction (donation_save.h),
// and recomputes the donor's last-donation and ban dates.

#include "pattern/form_config.h"

void UNOSEVIDAVANJA2();

namespace donations {

// The form's configuration for one request (1, 2, 3 or 6).
pattern::FormConfig donationForm(int request);

} // namespace donations
