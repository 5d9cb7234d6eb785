#pragma once

// The register of donation sites, the places where blood is taken.
//
// - MJESTA_DAVANJA: the list. The frame starts it on a thread of its own from its toolbar
//   ("Davališta"); the donation and import forms call it as a pick list (rt::GLOBALREQUEST
//   4), positioned by the site name in their DAVALISTA record buffer, after which the chosen
//   site stands there. Its print button opens the report menu on its section "Šifrarnici";
//   beside the list stands the merge of two sites entered twice (registers/merge.h).
// - UNOSDAVALISTA: the form of one site.

#include "pattern/browse_config.h"
#include "pattern/form_config.h"

void MJESTA_DAVANJA();
void UNOSDAVALISTA();

namespace registers {

pattern::BrowseConfig donationSiteList();
pattern::FormConfig donationSiteForm();

} // namespace registers
