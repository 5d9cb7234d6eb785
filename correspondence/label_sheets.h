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

// Adds a copy of the sheet in the thread's ETIKOOR buffer under the typed `code`; a code that
// a sheet holds already adds nothing. With no code typed (0) the copy goes under the highest
// code + 1. Returns what the user is told (Windows-1250, empty for nothing): the code a copy
// without a typed code went under, or why the copy failed.
std::string copySheet(std::int64_t code);

} // namespace correspondence
