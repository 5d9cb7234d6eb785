#pragma once

// POVIJESTPROMJENA, "Povijest promjena": the changes of one row of the register that the
// server's history keeps (services/history), newest first, one changed column a line: when,
// who, at which station, which column, its value before and after, and the batch job that
// made it. The row is the one last handed to services::showRowHistory on the thread. Nobody
// changes the history here: the list has no insert, change or delete. Under the list, a day
// and "Stanje na dan" show the row as it stood at the end of that day.

#include "pattern/browse_config.h"

#include <cstdint>
#include <string>
#include <string_view>

void POVIJESTPROMJENA();

namespace registers {

pattern::BrowseConfig changeHistoryList();

// The lines that tell the row as it stood at the end of `day` (a day number), through QXSELECT
// (open on the thread): "polje: vrijednost" each, after a title line; or why there is nothing
// to show. The row is put together backwards: the row as it stands now (a deleted row's whole
// row from its deletion), every entry after the day undone, newest first. A day before the
// moment of the last purge of the history is told as not known.
std::string rowAsItStood(std::string_view table, std::int32_t key, std::int32_t day);

} // namespace registers
