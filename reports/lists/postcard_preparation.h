#pragma once

// The postcard preparation of a drive (report code AKCIJA_DOPISNICE): the queue DOPISNICE
// emptied and filled with one row per donor whom the invitation rules let in, with the
// drive's site, its working days in Croatian and its note; then the queue opens.

#include "runtime/core/date.h"

#include <array>
#include <functional>
#include <string>

namespace reports {

// MJESECUGODINI: the month of a day in the nominative ("svibanj").
std::string MJESECUGODINI(rt::DayNumber day);
// DANUTJEDNU: the weekday of a day ("ponedjeljak"); day 4, 1 January 1801, was a Thursday.
std::string DANUTJEDNU(rt::DayNumber day);
// The day text of a postcard: "02. svibanj 2022. ponedjeljak".
std::string postcardDayText(rt::DayNumber day);

// The four day texts of a drive from `first` to `last`, holidays skipped: the first three
// working days, and the last one in the fourth place.
std::array<std::string, 4> postcardDays(rt::DayNumber first, rt::DayNumber last,
                                        const std::function<bool(rt::DayNumber)>& isHoliday);

// Registers the code AKCIJA_DOPISNICE.
void registerPostcardPreparation();

} // namespace reports
