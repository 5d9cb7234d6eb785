#pragma once

// UNOSCSV: the form of one staged import row (PODCSV), called by the list of the import
// window with the insert, change and delete requests (rt::GLOBALREQUEST 1, 2, 3; 6 views). A
// new row is added on "&Spremi". The donor, settlement, drive and donation site are linked by
// their numbers: a number without a row opens that register's pick list, the "..." beside it
// opens the pick list at once, and a chosen row fills the fields that belong to it.

#include "pattern/form_config.h"

void UNOSCSV();

namespace donations {

pattern::FormConfig importRowForm();

// The donor's data in the DAVATELJI buffer into the staged row (not the sex).
void takeOverDonor();

} // namespace donations
