#pragma once

// Dates and times as the tool writes them into the files it makes.

#include "runtime/core/date.h"

#include <string>

namespace generator {

// "12.03.2025": day, month and four-digit year separated by full stops.
std::string dateText(rt::DayNumber date);

// Hours and minutes, two digits each, joined by `separator` ("14.05", "14:05").
std::string hoursMinutes(rt::TimeOfDay time, char separator = '.');

} // namespace generator
