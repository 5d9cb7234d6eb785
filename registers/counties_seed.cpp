// DODAJZUPANIJE: the 21 counties, added after every login. A county whose code is taken
// already keeps its name; a deleted county comes back.

#include "registers/counties.h"
#include "runtime/core/cp1250.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/layouts/check_open.h"

#include <cstdint>

namespace {

constexpr const char* counties[] = {
    "Zagrebačka",
    "Krapinsko-zagorska",
    "Sisačko-moslavačka",
    "Karlovačka",
    "Varaždinska",
    "Koprivničko-križevačka",
    "Bjelovarko-bilogorska",
    "Primorsko-goranska",
    "Ličko-senjska",
    "Virovitičko-podravska",
    "Požeško-slavonska",
    "Brodsko-posavska",
    "Zadarska",
    "Osječko-baranjska",
    "Šibensko-kninska",
    "Vukovarsko-srijemska",
    "Splitsko-dalmatinska",
    "Istarska",
    "Dubrovačko-neretvanska",
    "Međimurska",
    "Grad Zagreb",
};

} // namespace

void DODAJZUPANIJE() {
    // The table stays open on the thread; the use counter is not raised.
    CHECKOPEN(ZUPANIJE, 1);
    std::uint16_t code = 0;
    for (const char* name : counties) {
        ZUPANIJE.clear();
        ZUPANIJE->SIFRAZUPANIJE = ++code;
        ZUPANIJE->NAZIV = rt::utf8ToCp1250(name);
        ZUPANIJE.add(); // a county whose code exists keeps its name
    }
}
