#pragma once

// The defaults of a window's configuration that follow from its table, filled in by the
// engines before a window opens, so that a window names only what differs:
//
// - the table's name in the read-error message: the label in lower case ("katpriznanja");
// - an order's locator field: the first field of the order's key;
// - a column's header-click sort field: the column's own field;
// - a form's number key: the first key that starts with the number field;
// - a form's reservation: shown at opening and added on save (not a row reserved at
//   opening) when a unique key of the table holds other fields than the number;
// - a form's referential-integrity procedures: RISNAP, RIUPDATE and RIDELETE of its table.

#include "pattern/browse_config.h"
#include "pattern/form_config.h"

#include <string>

namespace pattern {

// The table's label in lower case: "KATPRIZNANJA" gives "katpriznanja".
std::string lowerCaseLabel(const rt::data::TableBase& table);

void completeBrowseConfig(BrowseConfig& config);
void completeFormConfig(FormConfig& config);

} // namespace pattern
