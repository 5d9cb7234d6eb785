#include "registers/holidays.h"

#include "pattern/browse.h"
#include "pattern/form.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/date.h"
#include "runtime/ui/binding.h"
#include "services/datamodel/datamodel_tables.h"

#include <memory>

namespace registers {

using namespace pattern;

namespace {

using rt::ui::EventKind;

constexpr std::int32_t firstYear = 1801;
constexpr std::int32_t lastYear = 9999;

// The list's own state: the year shown (LOC:GODINA) and its controls.
struct YearState {
    std::int32_t year = rt::year(rt::today()); // LOC:GODINA
    int yearEntry = 0;
    int show = 0; // "Prikaži"
};

// The year shown needs its holidays: a year without a row for 1 January is seeded first.
void checkYear(const YearState& state) {
    if (state.year < firstYear || state.year > lastYear) {
        return; // no calendar year of the system's dates: nothing to seed, nothing to show
    }
    PRAZNICI.clear();
    PRAZNICI->GODINA = static_cast<std::uint16_t>(state.year);
    PRAZNICI->DATUM = rt::date(1, 1, state.year);
    if (!PRAZNICI.get(PRA_KGODINADATUM)) {
        DODAJPRAZNIKE(state.year);
    }
}

} // namespace

BrowseConfig holidayList() {
    const auto state = std::make_shared<YearState>();
    return {
        .caption = "Praznici, blagdani...",
        .listStatus = "Pregledpraznici file",
        .table = &PRAZNICI,
        .columns = {{.header = "idp", .field = "PRA:IDP", .picture = "@n6", .width = 0},
                    {.header = "Godina", .field = "PRA:GODINA", .picture = "@n_4", .width = 30},
                    {.header = "Datum", .field = "PRA:DATUM", .picture = "@d06.", .width = 46},
                    {.header = "Naziv", .field = "PRA:NAZIV", .picture = "@s155", .width = -1}},
        .orders = {{.key = PRA_KGODINADATUM.index,
                    .locator = LocatorKind::Step,
                    .locatorField = "PRA:DATUM",
                    .range = BrowseRange{"PRA:GODINA", "PRA:godina = Loc:Godina",
                                         [state] { return rt::data::Value(state->year); }}}},
        .form = PRAZNICI_UNOS,
        .viewButton = false,
        .selectItem = false,
        .enterByTab = true,
        .windowRect = {0, 0, 360, 206},
        .listRect = {4, 26, 352, 136},
        .addControls =
            [state](Browse& browse, rt::ui::Window& w) {
                w.control(browse.sheet()).hide();
                w.box().at(4, 2, 352, 20);
                w.string("Blagdani i praznici u godini:").at(10, 8, 110, 10);
                state->yearEntry = w.entry("@n_4", "?LOC:GODINA")
                                       .use(rt::ui::bind(state->year, "LOC:GODINA"))
                                       .at(124, 6, 30, 12)
                                       .id();
                state->show =
                    w.button(rt::utf8ToCp1250("Prikaži"), "?Prikazi").at(160, 5, 44, 14).id();
                w.string(rt::utf8ToCp1250("Datumski promijenjive praznike/blagdane(Uskrs, "
                                          "Uskrsni ponedjeljak, tijelovo) izmijenite prema "
                                          "potrebi "))
                    .at(4, 184, 352, 20);
            },
        .bindView = [state](Browse&,
                            rt::data::View& view) { view.bind("Loc:Godina", state->year); },
        .takeEvent =
            [state](Browse& browse, const rt::ui::Event& e) {
                if (e.kind == EventKind::OpenWindow) {
                    checkYear(*state);
                    return false; // the list then shows the year
                }
                if (e.kind == EventKind::Accepted &&
                    (e.control == state->yearEntry || e.control == state->show)) {
                    if (e.control == state->show) {
                        browse.getRecord();
                    }
                    checkYear(*state);
                    browse.forceRefresh();
                    return true;
                }
                return false;
            },
    };
}

FormConfig holidayForm() {
    return {
        .name = "PRAZNICI_UNOS",
        .caption = "Unos/promjena praznika/blagdana",
        .table = &PRAZNICI,
        .fields = {{.prompt = "godina:", .field = "PRA:GODINA", .picture = "@n_4", .width = 30},
                   {.prompt = "datum:", .field = "PRA:DATUM", .picture = "@d06.", .width = 50},
                   {.prompt = "naziv:", .field = "PRA:NAZIV", .picture = "@s155", .width = 200}},
        .numberField = "PRA:IDP",
        .uniqueKeys = {{PRA_KIDP.index, "PRA:Kidp"}, {PRA_KGODINADATUM.index, "PRA:Kgodinadatum"}},
        .reservation = Reservation::OnSave,
        .windowRect = {0, 0, 300, 90},
        // The year follows the date as it is accepted; it can still be typed over.
        .takeEvent =
            [](Form& form, const rt::ui::Event& e) {
                if (e.kind == EventKind::Accepted && e.control == form.controlOf("PRA:DATUM") &&
                    PRAZNICI->DATUM != rt::NoDate) {
                    PRAZNICI->GODINA = static_cast<std::uint16_t>(rt::year(PRAZNICI->DATUM));
                    form.window().display();
                }
                return false;
            },
    };
}

} // namespace registers

void PRAZNICI_PREGLED() {
    pattern::Browse(registers::holidayList()).run();
}

void PRAZNICI_UNOS() {
    pattern::Form(registers::holidayForm()).run();
}
