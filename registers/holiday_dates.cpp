#include "registers/holiday_dates.h"

namespace registers {

rt::DayNumber easterSunday(int year) noexcept {
    // The anonymous Gregorian algorithm: the Paschal full moon from the year's place in the
    // 19-year lunar cycle, corrected for the century's leap-year and lunar shifts, then the
    // Sunday after it.
    const int golden = year % 19;
    const int century = year / 100;
    const int yearOfCentury = year % 100;
    const int leapCenturies = century / 4;
    const int centuryRest = century % 4;
    const int lunarCorrection = (century + 8) / 25;
    const int solarCorrection = (century - lunarCorrection + 1) / 3;
    const int epact = (19 * golden + century - leapCenturies - solarCorrection + 15) % 30;
    const int leapYears = yearOfCentury / 4;
    const int yearRest = yearOfCentury % 4;
    const int toSunday = (32 + 2 * centuryRest + 2 * leapYears - epact - yearRest) % 7;
    const int lateMoon = (golden + 11 * epact + 22 * toSunday) / 451;
    const int month = (epact + toSunday - 7 * lateMoon + 114) / 31;
    const int day = (epact + toSunday - 7 * lateMoon + 114) % 31 + 1;
    return rt::date(month, day, year);
}

rt::DayNumber corpusChristi(int year) noexcept {
    const rt::DayNumber easter = easterSunday(year);
    return easter == rt::NoDate ? rt::NoDate : easter + 60;
}

std::array<Holiday, holidaysPerYear> holidaysOf(int year) {
    const rt::DayNumber easter = easterSunday(year);
    const auto on = [year](int month, int day) { return rt::date(month, day, year); };
    return {{
        {on(1, 1), "Nova godina"},
        {on(1, 6), "Sveta tri kralja"},
        {easter, "Uskrs"},
        {easter == rt::NoDate ? rt::NoDate : easter + 1, "Uskrsni ponedjeljak"},
        {on(5, 1), "Praznik rada"},
        {on(5, 30), "Dan državnosti"},
        {corpusChristi(year), "Tijelovo"},
        {on(6, 22), "Dan antifašističke borbe"},
        {on(8, 5), "Dan pobjede i domovinske zahvalnosti i Dan hrvatskih branitelja"},
        {on(8, 15), "Velika gospa"},
        {on(11, 1), "Dan svih svetih"},
        {on(11, 18),
         "Dan sjećanja na žrtve Domovinskog rata i Dan sjećanja na žrtvu Vukovara i Škabrnje"},
        {on(12, 25), "Božić"},
        {on(12, 26), "Sveti Stjepan"},
    }};
}

} // namespace registers
