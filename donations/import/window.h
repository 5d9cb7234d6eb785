#pragma once

// The import of donation lists, INPORTCSV ("Import podataka"): a comma-separated list or a
// spreadsheet is read into the staging file PODCSV, the staged rows are listed in the colour
// of their error, tested by the control pass, completed (missing drives, sites, settlements
// and donors created), corrected one by one in the row form UNOSCSV, and finally posted as
// donation records. The main frame's button "Uvoz" starts it on a thread of its own.
//
// Posting is offered only after a control pass that found no error; reading, completing or
// editing rows takes the offer back until the next pass.

#include "pattern/browse_config.h"

void INPORTCSV_WINDOW();

namespace donations {

pattern::BrowseConfig importWindow();

} // namespace donations
