/*
 * Configures the donation records browse over EVIDENCIJA with five sort tabs. Tabs 2 to 5 narrow
 * the list to one donor, site, drive or day, taken from the DAVATELJI, DAVALISTA and AKCIJE
 * buffers or from a day entry. Buttons on those tabs open the matching list as a pick list and
 * refresh the browse. The day entry forces a refresh, and "Ispis" opens the report menu on the
 * current row. A RecordsWindow shared by the hooks holds the day and the ids of the added
 * controls.
 */
#include "donations/donation_records.h"

#include "pattern/browse.h"
#include "pattern/pick_list.h"
#include "pattern/report_menu.h"
#include "runtime/core/cp1250.h"
#include "runtime/ui/binding.h"
#include "runtime/ui/event.h"
#include "runtime/ui/window.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/desktop/window_catalog.h"

#include <memory>

namespace donations {

namespace {

using pattern::Browse;
using pattern::BrowseColumn;
using pattern::BrowseOrder;
using pattern::BrowseRange;
using rt::ui::Align;
using rt::ui::Event;
using rt::ui::EventKind;

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

rt::data::Value number(std::int64_t value) {
    return rt::data::Value(value);
}

// What one records window keeps besides the list.
struct RecordsWindow {
    // Bound to the LOC:DATUM entry and, through bindView, to Loc:Datum in tab 5's filter; it is 0
    // until a day is typed.
    std::int32_t day = 0; // LOC:DATUM
    int pickDonor = 0;
    int pickSite = 0;
    int pickDrive = 0;
    int dayEntry = 0;
    int guide = 0;
    int print = 0;
};

// The tab of the sheet whose text is `text`.
int tabOf(rt::ui::Window& w, int sheet, std::string_view text) {
    // Looks for a Tab control with exactly this text under this sheet. The texts must match after
    // cp conversion too, which is why the site tab is searched with cp(...). With no match the
    // sheet itself is returned, so the control is placed on the sheet.
    for (const int id : w.controlIds()) {
        const auto& c = w.control(id);
        if (c.kind() == rt::ui::ControlKind::Tab && c.text() == text && c.state().parent == sheet) {
            return id;
        }
    }
    return sheet;
}

BrowseOrder tab(std::string text, int number, std::size_t key, const char* field,
                const char* filter, std::function<rt::data::Value()> value) {
    // Every order uses a step locator. A range is added only when a field is given, so tab 1,
    // which passes nullptr, lists all rows.
    BrowseOrder o{.tab = std::move(text),
                  .number = number,
                  .key = key,
                  .locator = pattern::LocatorKind::Step};
    if (field != nullptr) {
        o.range = BrowseRange{.field = field, .filter = filter, .value = std::move(value)};
    }
    return o;
}

} // namespace

pattern::BrowseConfig donationRecords() {
    // One state shared by the control, view and event hooks, so the day typed and the ids set
    // while building reach the filter and the event handling.
    const auto state = std::make_shared<RecordsWindow>();
    const auto column = [](std::string header, const char* field, const char* picture, int width,
                           Align align = Align::Left) {
        return BrowseColumn{.header = std::move(header),
                            .field = field,
                            .picture = picture,
                            .width = width,
                            .align = align};
    };
    return pattern::BrowseConfig{
        .caption = "Pregled datoteke:  Evidencije",
        .listStatus = "Evidencija davanja",
        .table = &EVIDENCIJA,
        .otherTables = {{&DAVATELJI, 1}, {&DAVALISTA, 1}, {&AKCIJE, 1}},
        .tableText = "evidencija",
        .columns = {column("id", "EVI:ID", "@n_7", 30, Align::Right),
                    column("Davatelj", "EVI:ID_DAVATELJA", "@n_7", 30, Align::Right),
                    column("Prezime", "EVI:PREZIME", "@s100", 70),
                    column("Ime", "EVI:IME", "@s100", 54),
                    column("Adresa", "EVI:ADRESA", "@s100", 80),
                    column("Mjesto", "EVI:MJESTO", "@s100", 60),
                    column("K Grupa", "EVI:KRVNAGRUPA", "@s3", 26),
                    column("Id Akcije", "EVI:ID_AKCIJE", "@n_7", 30, Align::Right),
                    column("Datum Akcije", "EVI:DATUM", "@d6.b", 44, Align::Right),
                    column("Pristup odbijen", "EVI:PRISTUPODBIJEN", "@s2", 30, Align::Center),
                    column(cp("ID davališta"), "EVI:ID_DAVALISTA", "@n_7", 30, Align::Right),
                    column("Naziv davalista", "EVI:NAZIVDAVALISTA", "@s100", 80),
                    column("Br. davanja", "EVI:BRDAVANJA", "@n3", 30, Align::Right)},
        .orders = {tab("&1 - Id upisa)", 1, EVI_PRIMARY.index, nullptr, nullptr, {}),
                   tab("&2) - Id davatelja", 2, EVI_KIDDAV.index, "EVI:ID_DAVATELJA",
                       "evi:id_davatelja = Da:Id", [] { return number(DAVATELJI->ID); }),
                   tab(cp("&3 - Id Davališta )"), 3, EVI_KIDDAVALISTA.index, "EVI:ID_DAVALISTA",
                       "evi:id_davalista = Dav:Id", [] { return number(DAVALISTA->ID); }),
                   tab("&4 - ID Akcije)", 4, EVI_KIDAKCIJE.index, "EVI:ID_AKCIJE",
                       "evi:id_akcije = Akc:Id", [] { return number(AKCIJE->ID); }),
                   tab("&5 - Datum )", 5, EVI_KDATUM.index, "EVI:DATUM", "evi:datum = Loc:Datum",
                       [state] { return number(state->day); })},
        .form = [] { shell::callWindow("UNOSEVIDAVANJA"); },
        .windowRect = {0, 0, 560, 230},
        .listRect = {4, 20, 552, 140},
        .addControls =
            [state](Browse& browse, rt::ui::Window& w) {
                state->print = w.button("Ispis").at(4, 3, 40, 14).id();
                state->guide = w.button("Upute").at(48, 3, 40, 14).id();
                const int sheet = browse.sheet();
                const auto sheetRect = w.control(sheet).rect();
                // The three pick buttons share one position, 16 below the sheet's top, each
                // parented to its own tab.
                const int y = sheetRect.y + 16;
                state->pickDonor =
                    w.button("Odabir davatelja", "", tabOf(w, sheet, "&2) - Id davatelja"))
                        .at(sheetRect.x + 8, y, 80, 14)
                        .id();
                state->pickSite =
                    w.button(cp("Odabir davališta"), "", tabOf(w, sheet, cp("&3 - Id Davališta )")))
                        .at(sheetRect.x + 8, y, 80, 14)
                        .id();
                state->pickDrive = w.button("Odabir akcije", "", tabOf(w, sheet, "&4 - ID Akcije)"))
                                       .at(sheetRect.x + 8, y, 80, 14)
                                       .id();
                const int dayTab = tabOf(w, sheet, "&5 - Datum )");
                w.prompt("Datum:", dayTab).at(sheetRect.x + 8, y + 2, 30, 10);
                state->dayEntry = w.entry("@d6.", "?LOC:DATUM", dayTab)
                                      .use(rt::ui::bind(state->day, "LOC:DATUM"))
                                      .at(sheetRect.x + 42, y, 60, 12)
                                      .id();
            },
        .bindView =
            [state](Browse&, rt::data::View& view) {
                view.bind("Da:Id", DAVATELJI->ID);
                view.bind("Dav:Id", DAVALISTA->ID);
                view.bind("Akc:Id", AKCIJE->ID);
                view.bind("Loc:Datum", state->day);
            },
        .takeEvent =
            [state](Browse& browse, const Event& e) {
                if (e.kind != EventKind::Accepted) {
                    return false;
                }
                // The button pressed picks the list to open; any other control gives an empty
                // name.
                const shell::WindowName list =
                    e.control == state->pickDonor   ? shell::WindowName{"DAVATELJI"}
                    : e.control == state->pickSite  ? shell::WindowName{"MJESTA_DAVANJA"}
                    : e.control == state->pickDrive ? shell::WindowName{"AKCIJE"}
                                                    : shell::WindowName{};
                // A first character other than 0 means one of the three pick buttons was pressed.
                if (*list.name != 0) {
                    // The row the pick list leaves in its buffer is the new range, chosen or not.
                    pattern::pickFrom(list);
                    browse.refreshWindow();
                    return true;
                }
                if (e.control == state->dayEntry) {
                    // A new day changes Loc:Datum, which the browse reads only on a forced
                    // refresh.
                    browse.forceRefresh();
                    return true;
                }
                if (e.control == state->print) {
                    // getRecord loads the highlighted row into the buffer before the report menu
                    // opens.
                    browse.getRecord();
                    pattern::callReportMenu();
                    return true;
                }
                // "Upute" is taken and nothing is done here; every other accepted control is left
                // to the browse.
                return e.control == state->guide;
            },
    };
}

} // namespace donations

void EVI_DAVANJA() {
    pattern::Browse(donations::donationRecords()).run();
}
