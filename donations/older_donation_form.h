#pragma once

// UNOSEVIDAVANJA: "Unos podataka u datoteku: evidencija", the older form of one donation
// record, called by the donation records list. The donor, settlement, organisation, drive and
// site are looked up by number (or picked with "..."), and their names copied into the record;
// on "&Potvrda" every field is checked first, then the record, the donor's counter
// (older_donation_counters.h) and the donor's last-donation and ban dates are written in one
// transaction. A delete asks first and shows no window.

#include "pattern/form_config.h"

void UNOSEVIDAVANJA();

namespace donations {

pattern::FormConfig olderDonationForm(int request);

// The procedure: a delete without a window, the other requests through the form.
void runOlderDonationForm();

} // namespace donations
