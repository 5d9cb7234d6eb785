/*
 * Describes the county and municipality registers as configurations that the pattern engine runs.
 * countyList and municipalityList give a Browse its table, columns, sort orders and window, and
 * name UNOSZUPANIJE and UNOSOPCINE as the forms the list opens for a record. countyForm and
 * municipalityForm give a Form its fields and unique keys. The four global functions at the end
 * build a fresh configuration on each call and run it. Texts with letters outside ASCII pass
 * through cp, while plain ASCII texts are given as they are.
 */
#include "registers/counties.h"

#include "pattern/browse.h"
#include "pattern/form.h"
#include "runtime/core/cp1250.h"
#include "runtime/ui/binding.h"
#include "services/datamodel/datamodel_tables.h"

namespace registers {

using namespace pattern;

namespace {

// Converts a UTF-8 literal to the CP1250 text that captions, headers and prompts take; texts that
// are plain ASCII skip the call.
std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

// Order numbers of the sort orders, shared by both lists. They are not tab positions: the code tab
// comes first in each orders list but carries byCode, which is 2.
constexpr int byName = 1;
constexpr int byCode = 2;

// The tab "Naziv" of the municipalities shows the name of the selected municipality; typing
// there locates nothing (the list's own step locator does).
void addNameOfSelected(Browse& browse, rt::ui::Window& w) {
    const int tab = browse.tab(byName);
    // The prompt and the read-only entry are placed relative to the list's sheet. With the sheet
    // at x 10, y 20, the prompt lands at 14, 36 and the entry at 58, 34, 190 wide. Both appear on
    // the name tab only.
    const auto sheet = w.control(browse.sheet()).rect();
    w.prompt("Naziv:", tab).at(sheet.x + 4, sheet.y + 16, 40, 10);
    w.entry("@s255", "?OPC:NazivOpcine", tab)
        .use(rt::ui::bind(OPCINE->NAZIVOPCINE, "OPC:NAZIVOPCINE"))
        .setReadOnly()
        .at(sheet.x + 48, sheet.y + 14, 190, 12);
}

} // namespace

BrowseConfig countyList() {
    // Codes are found by stepping through the list, while names are found by an incremental
    // locator typed in its own entry. The municipality list below uses step locators on both tabs
    // and shows the name through addNameOfSelected instead.
    return {
        .caption = cp("Pregled županija"),
        .listStatus = "Pregled datoteke Zupanije file",
        .table = &ZUPANIJE,
        .columns = {{.header = cp("Šifra"),
                     .field = "ZUP:SIFRAZUPANIJE",
                     .picture = "@n6",
                     .width = 30,
                     .align = right},
                    {.header = "Naziv", .field = "ZUP:NAZIV", .picture = "@s150"}},
        .orders = {{.tab = cp("Šifra"),
                    .number = byCode,
                    .key = ZUP_KSIFRAZUPANIJE.index,
                    .locator = LocatorKind::Step},
                   {.tab = "Naziv",
                    .number = byName,
                    .key = ZUP_KNAZIV.index,
                    .locator = LocatorKind::Incremental,
                    .locatorEntry = LocatorEntry{"Naziv:", "@s150"}}},
        .form = UNOSZUPANIJE,
        .enterByTab = true,
        .windowRect = {0, 0, 260, 196},
        .listRect = {4, 4, 252, 126},
    };
}

FormConfig countyForm() {
    // The code field is skipped in entry and is named as the form's number field. Its key is the
    // only one listed among the unique keys.
    return {
        .name = "UNOSZUPANIJE",
        .caption = cp("Unos/Promjena županije"),
        .table = &ZUPANIJE,
        .fields = {{.prompt = cp("Šifra županije:"),
                    .field = "ZUP:SIFRAZUPANIJE",
                    .picture = "@n6",
                    .skip = true,
                    .width = 36},
                   {.prompt = "Naziv:", .field = "ZUP:NAZIV", .picture = "@s150", .width = 200}},
        .numberField = "ZUP:SIFRAZUPANIJE",
        .uniqueKeys = {{ZUP_KSIFRAZUPANIJE.index, "ZUP:KSifraZupanije"}},
        .windowRect = {0, 0, 300, 80},
    };
}

BrowseConfig municipalityList() {
    return {
        .caption = cp("Pregled Općina"),
        .listStatus = "Pregled datoteke opcine file",
        .table = &OPCINE,
        .columns = {{.header = cp("Šifra"),
                     .field = "OPC:SIFRAOPCINE",
                     .picture = "@n6",
                     .width = 30,
                     .align = right},
                    {.header = cp("Naziv Općine"), .field = "OPC:NAZIVOPCINE", .picture = "@s255"}},
        .orders = {{.tab = cp("Šifra"),
                    .number = byCode,
                    .key = OPC_KSIFRAOPCINE.index,
                    .locator = LocatorKind::Step},
                   {.tab = "Naziv",
                    .number = byName,
                    .key = OPC_KNAZIV.index,
                    .locator = LocatorKind::Step}},
        .form = UNOSOPCINE,
        .enterByTab = true,
        .windowRect = {0, 0, 260, 196},
        .listRect = {4, 4, 252, 126},
        .addControls = addNameOfSelected,
    };
}

FormConfig municipalityForm() {
    return {
        .name = "UNOSOPCINE",
        .caption = "Unos podataka u datoteku: opcine",
        .table = &OPCINE,
        .fields = {{.prompt = cp("Šifra:"),
                    .field = "OPC:SIFRAOPCINE",
                    .picture = "@n6",
                    .skip = true,
                    .width = 36},
                   {.prompt = cp("Naziv općine:"),
                    .field = "OPC:NAZIVOPCINE",
                    .picture = "@s255",
                    .width = 200}},
        .numberField = "OPC:SIFRAOPCINE",
        .uniqueKeys = {{OPC_KSIFRAOPCINE.index, "OPC:KSifraOpcine"}},
        .windowRect = {0, 0, 300, 80},
    };
}

} // namespace registers

void ZUPANIJE_BROWSE() {
    pattern::Browse(registers::countyList()).run();
}

void UNOSZUPANIJE() {
    pattern::Form(registers::countyForm()).run();
}

void OPCINE_BROWSE() {
    pattern::Browse(registers::municipalityList()).run();
}

void UNOSOPCINE() {
    pattern::Form(registers::municipalityForm()).run();
}
