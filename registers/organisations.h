#pragma once

// The register of the organisations in which donors work.
//
// - ORGANIZACIJE_BROWSE: the list (known to the window catalogue as "ORGANIZACIJE"). The
//   frame starts it on a thread of its own from its toolbar ("Org."); the donor and donation
//   forms call it as a pick list (rt::GLOBALREQUEST 4), after which the chosen organisation
//   stands in the ORGANIZACIJE record buffer of their thread. Its print button opens the
//   report menu on its section "Šifrarnici"; beside the list stands the merge of two
//   organisations entered twice (registers/merge.h), which also rewrites the copies of the
//   name (and place) that donors and donation records hold.
// - UNOSORGANIZACIJA: the form of one organisation.

#include "pattern/browse_config.h"
#include "pattern/form_config.h"

#include <string>
#include <string_view>

void ORGANIZACIJE_BROWSE();
void UNOSORGANIZACIJA();

namespace registers {

pattern::BrowseConfig organisationList();
pattern::FormConfig organisationForm();

// What a merge writes into the donors' copy of their organisation's place: its address, a
// comma, a blank and its place, each without trailing blanks, cut to 100 characters.
std::string donorPlaceOf(std::string_view address, std::string_view place);

} // namespace registers
