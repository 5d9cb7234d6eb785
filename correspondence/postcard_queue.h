#pragma once

// The postcard queue DOPISNICE as the preparation of a drive left it: its list with the print
// range and the four print buttons, the update of one day and time column in every row, and
// the form of one row.

#include "pattern/browse_config.h"
#include "pattern/form_config.h"

#include <cstdint>
#include <string>

void DOPISNICEPREGLED(std::int32_t coordinateSet); // "Pregled i obrada dopisnica"
void DOPISNICEUNOS();                              // "Unos/promjena dopisnice"

namespace correspondence {

pattern::BrowseConfig postcardQueueList(std::int32_t coordinateSet);
pattern::FormConfig postcardQueueForm();

// Writes the day text and the time text into the columns datum`n` and vrijeme`n` (n 1 to 4) of
// every row of the queue, as typed (bound parameters, blanks at either end cut). False when
// the server refused it; `shown` then holds the statement with its values.
bool updateDayInAllRows(int n, std::string_view day, std::string_view time, std::string& shown);

} // namespace correspondence
