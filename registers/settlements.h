#pragma once

// The register of settlements: number, name and postal code, with copies of the number and
// name of the settlement's municipality and county.
//
// - NASELJA_BROWSE: the list (known to the window catalogue as "NASELJA"). The frame opens it
//   from its pop-up "Mjesta" on its own thread; the donor, donation and import forms call it
//   as a pick list (rt::GLOBALREQUEST 4), after which the chosen settlement stands in the
//   NASELJA record buffer of their thread. Beside the list stands the merge of two
//   settlements entered twice (registers/merge.h).
// - UNOSNASELJA: the form of one settlement, with the lookups of its municipality and county.

#include "pattern/browse_config.h"
#include "pattern/form_config.h"

void NASELJA_BROWSE();
void UNOSNASELJA();

namespace registers {

pattern::BrowseConfig settlementList();
pattern::FormConfig settlementForm();

} // namespace registers
