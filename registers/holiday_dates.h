#pragma once

// The public holidays of one year, in the order in which the holiday seed adds them, with
// the movable feasts computed for the year: Easter Sunday by the Gregorian computus, Easter
// Monday the day after it, Corpus Christi 60 days after it.

#include "runtime/core/date.h"

#include <array>
#include <string_view>

namespace registers {

struct Holiday {
    rt::DayNumber date;
    std::string_view name; // UTF-8, as the seed stores it (in cp1250)
};

inline constexpr std::size_t holidaysPerYear = 14;

// Easter Sunday of a Gregorian year (1801 to 9999).
rt::DayNumber easterSunday(int year) noexcept;

// Corpus Christi: the Thursday 60 days after Easter Sunday.
rt::DayNumber corpusChristi(int year) noexcept;

// The 14 holidays of the year.
std::array<Holiday, holidaysPerYear> holidaysOf(int year);

} // namespace registers
