#pragma once

// The register of award categories: for each sex, the award that a donor receives on
// reaching a number of donations.
//
// - KATPRIZNAJA: the list. The main frame starts it on a thread of its own; the award row
//   form and the report menu call it as a pick list (rt::GLOBALREQUEST 4), after which the
//   chosen category stands in the KATPRIZNANJA record buffer of their thread.
// - UNOSKATEGORIJA: the form of one category, called by the list.
// - DODAJKATEGORIJEPRIZNANJA: the seed of the 23 standard categories, run by the login window
//   after every successful login (after the holiday seed, before the county seed).

#include "pattern/browse_config.h"
#include "pattern/form_config.h"

void KATPRIZNAJA();
void UNOSKATEGORIJA();
void DODAJKATEGORIJEPRIZNANJA();

namespace registers {

// The configurations of the two windows (for tests and for the windows built on them).
pattern::BrowseConfig awardCategoryList();
pattern::FormConfig awardCategoryForm();

} // namespace registers
