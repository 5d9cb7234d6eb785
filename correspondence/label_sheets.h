#pragma once

// The label sheets (the local file ETIKOOR): their list with the copy of a sheet to a new
// code, the form of one sheet, and the print dialog of the label buffer.

#include "pattern/browse_config.h"
#include "pattern/form_config.h"

#include <cstdint>
#include <string>

void ETIKETEKOORDINATE();     // the list "Koordinate naljepnica"
void UNOSETIKETEKOORDINATE(); // the form of one sheet
void ETIKETEARTIKLI1();       // the dialog "Naljepnice": sheet, first row and column

namespace correspondence {

pattern::BrowseConfig labelSheetList();
pattern::FormConfig labelSheetForm();

// Adds a copy of the sheet in the thread's ETIKOOR buffer under `code`, or under the highest
// code + 1 when `code` is 0 or taken. Returns what the user is told (Windows-1250): the code
// of the copy, or why it failed.
std::string copySheet(std::int64_t code);

} // namespace correspondence
