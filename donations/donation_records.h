#pragma once

// EVI_DAVANJA: "Pregled datoteke:  Evidencije", every donation record by number, or those of
// one donor, one donation site, one drive (each picked from its list on the tab) or one day
// (typed on the tab); a new record made on a tab belongs to the tab's donor, site, drive or
// day.

#include "pattern/browse_config.h"

void EVI_DAVANJA();

namespace donations {

pattern::BrowseConfig donationRecords();

} // namespace donations
