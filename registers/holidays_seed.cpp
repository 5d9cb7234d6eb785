// DODAJPRAZNIKE: the holidays of one year. Each is added on its own; one whose day that year
// holds a holiday already is refused by the unique key of year and date and skipped, so a
// second run adds only what is missing.

#include "registers/holiday_dates.h"
#include "registers/holidays.h"
#include "runtime/core/cp1250.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/layouts/check_open.h"

void DODAJPRAZNIKE(std::int32_t xgodina) {
    // The table stays open on the thread; the use counter is not raised.
    CHECKOPEN(PRAZNICI, 1);
    for (const registers::Holiday& holiday : registers::holidaysOf(xgodina)) {
        PRAZNICI.clear(); // the database numbers every new row
        PRAZNICI->GODINA = static_cast<std::uint16_t>(xgodina);
        PRAZNICI->DATUM = holiday.date;
        PRAZNICI->NAZIV = rt::utf8ToCp1250(holiday.name);
        PRAZNICI.add(); // a holiday on a day that has one already is skipped
    }
}
