#pragma once

// The public holidays, one row per holiday and year; the postcard preparation skips them.
//
// - DODAJPRAZNIKE(year): adds the 14 holidays of a year that are missing from it (a holiday
//   whose day that year has one already is skipped). The login runs it for the current year
//   after every successful login, the list for a year that has no row for 1 January.
// - PRAZNICI_PREGLED: the list of the holidays of one year, started from the frame's menu
//   "Šifrarnici" on a thread of its own; not a pick list.
// - PRAZNICI_UNOS: the form of one holiday, which adds its row on save.

#include "pattern/browse_config.h"
#include "pattern/form_config.h"

#include <cstdint>

void DODAJPRAZNIKE(std::int32_t xgodina);
void PRAZNICI_PREGLED();
void PRAZNICI_UNOS();

namespace registers {

pattern::BrowseConfig holidayList();
pattern::FormConfig holidayForm();

} // namespace registers
