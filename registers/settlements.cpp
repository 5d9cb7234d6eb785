/*
 * Builds the list of settlements as a browse over NASELJA with four sort orders: by number, by
 * name, by municipality and by county. The last two tabs show only the settlements of the
 * municipality or county standing in the OPCINE or ZUPANIJE record buffer. That buffer is filled
 * by a button on the tab, which runs the matching pick list on this thread and then refreshes the
 * browse. The merge of two settlements is added to the list, and NASELJA_BROWSE runs the whole
 * configuration.
 */
#include "registers/settlements.h"

#include "pattern/browse.h"
#include "pattern/requests.h"
#include "registers/bound_statement.h"
#include "registers/counties.h"
#include "registers/merge.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "runtime/core/thread.h"
#include "services/datamodel/datamodel_tables.h"

namespace registers {

using namespace pattern;

namespace {

using rt::data::odbc::Parameter;
using rt::ui::EventKind;

// Converts a UTF-8 literal to code page 1250, so captions with Croatian letters such as "Općina"
// show correctly.
std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

// These numbers name the orders to browse.tab and browse.sortOrder and need not match the tab
// position: the first tab, "&1) Sifre", carries byNumber, 4.
constexpr int byName = 1;
constexpr int byMunicipality = 2;
constexpr int byCounty = 3;
constexpr int byNumber = 4;

// The buttons on the tabs of one municipality and one county choose which one the tab
// shows, through their pick lists.
struct RangeButtons {
    // Control ids, 0 until addControls sets them; the struct is shared, so takeEvent sees the ids
    // that addControls stored.
    int municipality = 0;
    int county = 0;
};

// Requests a selection from the municipality pick list; a chosen row stays in the OPCINE buffer
// that the tab's range reads, and only then is the list refreshed. On cancel the tab keeps its old
// municipality.
void chooseMunicipality(Browse& browse) {
    rt::GLOBALREQUEST = selectRecord;
    OPCINE_BROWSE();
    if (rt::GLOBALRESPONSE == requestCompleted) {
        browse.forceRefresh();
    }
}

// Works as chooseMunicipality does, through the county pick list and the ZUPANIJE buffer.
void chooseCounty(Browse& browse) {
    rt::GLOBALREQUEST = selectRecord;
    ZUPANIJE_BROWSE();
    if (rt::GLOBALRESPONSE == requestCompleted) {
        browse.forceRefresh();
    }
}

// Moves every reference from settlement `second` to `first`. Merging 12 into 7, donation rows with
// siframjesta 12 get 7, and donors with id_prebivalista 12 get 7 and the name of settlement 7 as
// their place.
std::vector<ReferenceMove> settlementMoves(std::int64_t first, std::int64_t second) {
    // The first settlement stands in the record buffer: its name is the donors' new place.
    const std::string place(rt::clip(NASELJA->NAZIVNASELJA.view()));
    // Each statement binds its values as parameters in the order of its question marks: the new
    // number first, then the old one last.
    return {
        {&EVIDENCIJA,
         "UPDATE " + sqlTableName(EVIDENCIJA) + " SET siframjesta = ? WHERE siframjesta = ?",
         {Parameter::of(first), Parameter::of(second)},
         "siframjesta",
         second},
        {&DAVATELJI,
         "UPDATE " + sqlTableName(DAVATELJI) +
             " SET id_prebivalista = ?, mjesto = ? WHERE id_prebivalista = ?",
         {Parameter::of(first), Parameter::of(place), Parameter::of(second)},
         "id_prebivalista",
         second},
    };
}

} // namespace

BrowseConfig settlementList() {
    const auto buttons = std::make_shared<RangeButtons>();
    BrowseConfig c{
        .caption = "Pregled datoteke: Naselja",
        .listStatus = "Pregled datoteke naselja file",
        .table = &NASELJA,
        .create = 0,
        .otherTables = {{&DAVATELJI, 1}, {&EVIDENCIJA, 1}, {&OPCINE, 1}, {&ZUPANIJE, 1}},
        .columns = {{.header = "Sifra",
                     .field = "NAS:SIFRANASELJA",
                     .picture = "@n5",
                     .width = 29,
                     .align = right,
                     .sortField = "nas:SifraNaselja"},
                    {.header = "Naziv",
                     .field = "NAS:NAZIVNASELJA",
                     .picture = "@s50",
                     .width = 100,
                     .sortField = "nas:NazivNaselja"},
                    {.header = "PTT",
                     .field = "NAS:PTT",
                     .picture = "@s5",
                     .width = 36,
                     .sortField = "nas:PTT"},
                    {.header = "Opcine",
                     .field = "NAS:SIFRAOPCINE",
                     .picture = "@n05",
                     .width = 30,
                     .align = right,
                     .sortField = "nas:SifraOpcine"},
                    {.header = "Naziv opcine",
                     .field = "NAS:NAZIVOPCINE",
                     .picture = "@s50",
                     .width = 80,
                     .sortField = "nas:NazivOpcine"},
                    {.header = "SifraZup.",
                     .field = "NAS:SIFRAZUPANIJE",
                     .picture = "@n02",
                     .width = 34,
                     .align = right,
                     .sortField = "nas:SifraZupanije"},
                    {.header = "Naziv zupanije",
                     .field = "NAS:NAZIVZUPANIJE",
                     .picture = "@s50",
                     .width = 80,
                     .sortField = "nas:NazivZupanije"}},
        .orders = {{.tab = "&1) Sifre",
                    .number = byNumber,
                    .key = NAS_PRIMARY.index,
                    .locator = LocatorKind::Entry,
                    .locatorEntry = LocatorEntry{"Sifra naselja:", "@n5", 56, 40}},
                   {.tab = "&2) Naziv",
                    .number = byName,
                    .key = NAS_KNAZIVNASELJA.index,
                    .locator = LocatorKind::Entry,
                    .locatorEntry = LocatorEntry{"Naziv naselja:", "@s50", 56, 160}},
                   {.tab = "&3) Opcine",
                    .number = byMunicipality,
                    .key = NAS_KSIFRAOPCINE.index,
                    .range = BrowseRange{"NAS:SIFRAOPCINE", "nas:SifraOpcine = OPC:SifraOpcine",
                                         [] {
                                             // The range value is read when the browse asks for
                                             // it, so it follows whatever municipality the pick
                                             // list last left in OPCINE, widened to 64 bits.
                                             return rt::data::Value(
                                                 std::int64_t{OPCINE->SIFRAOPCINE});
                                         }}},
                   {.tab = "&4) Zupanije",
                    .number = byCounty,
                    .key = NAS_KSIFRAZUPANIJE.index,
                    .range =
                        BrowseRange{"NAS:SIFRAZUPANIJE", "nas:SifraZupanije = ZUP:SifraZupanije",
                                    [] {
                                        // This is the county counterpart, read from the ZUPANIJE
                                        // buffer.
                                        return rt::data::Value(
                                            std::int64_t{ZUPANIJE->SIFRAZUPANIJE});
                                    }}}},
        .headerSort = true,
        .form = UNOSNASELJA,
        .windowRect = {0, 0, 400, 206},
        .listRect = {4, 4, 392, 136},
        .addControls =
            [buttons](Browse& browse, rt::ui::Window& w) {
                // Both buttons take the same spot on the sheet because each belongs to its own
                // tab.
                const auto sheet = w.control(browse.sheet()).rect();
                buttons->municipality =
                    w.button(cp("Općina"), "?Opcina", browse.tab(byMunicipality))
                        .at(sheet.x + 4, sheet.y + 14, 60, 14)
                        .id();
                buttons->county = w.button(cp("Županija"), "?Zupanija", browse.tab(byCounty))
                                      .at(sheet.x + 4, sheet.y + 14, 60, 14)
                                      .id();
            },
        .bindView =
            [](Browse&, rt::data::View& view) {
                // These bind the names that the range expressions compare against
                // ("OPC:SifraOpcine", "ZUP:SifraZupanije") to the live buffer fields.
                view.bind("OPC:SifraOpcine", OPCINE->SIFRAOPCINE);
                view.bind("ZUP:SifraZupanije", ZUPANIJE->SIFRAZUPANIJE);
            },
        .takeEvent =
            [buttons](Browse& browse, const rt::ui::Event& e) {
                // Returning false leaves the event to the browse's own handling; only the two
                // range buttons are consumed here.
                if (e.kind != EventKind::Accepted) {
                    return false;
                }
                if (e.control == buttons->municipality) {
                    chooseMunicipality(browse);
                    return true;
                }
                if (e.control == buttons->county) {
                    chooseCounty(browse);
                    return true;
                }
                // A name typed into the locator of the tab "&2) Naziv" finds the first
                // settlement of that name, whatever its municipality.
                if (browse.sortOrder() == byName && e.control != browse.list().id()) {
                    NASELJA->NAZIVOPCINE = "";
                }
                return false;
            },
    };
    // The merge asks its question before changing anything, then applies settlementMoves to the
    // donation and donor tables.
    addMerge(c, MergeSetup{
                    .numberField = "NAS:SIFRANASELJA",
                    .nameField = "NAS:NAZIVNASELJA",
                    .numberKey = NAS_PRIMARY.index,
                    .question = cp("Dali ste sigurni da želite spojiti podatke "),
                    .tables = {&EVIDENCIJA, &DAVATELJI},
                    .moves = settlementMoves,
                });
    return c;
}

} // namespace registers

// Runs on the caller's thread, so a pick-list choice ends up in that thread's NASELJA buffer.
void NASELJA_BROWSE() {
    pattern::Browse(registers::settlementList()).run();
}
