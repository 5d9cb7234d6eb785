/*
 * Writes dates and times as fixed-width texts for the header lines of the generated files.
 */
#include "generator/clock_texts.h"

#include <cstdio>

namespace generator {

std::string dateText(rt::DayNumber date) {
    char text[16];
    // Each part is taken modulo its width, so the result always fits the buffer: a year 12025
    // prints as "2025".
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", rt::day(date) % 100, rt::month(date) % 100,
                  rt::year(date) % 10000);
    return text;
}

std::string hoursMinutes(rt::TimeOfDay time, char separator) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d%c%02d", rt::hours(time) % 100, separator,
                  rt::minutes(time) % 100);
    return text;
}

} // namespace generator
