#include "registers/counties.h"

#include "pattern/browse.h"
#include "pattern/form.h"
#include "runtime/core/cp1250.h"
#include "runtime/ui/binding.h"
#include "shell/services/datamodel_tables.h"
#include "shell/services/referential_integrity.h"

namespace registers {

using namespace pattern;

namespace {

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

constexpr int byName = 1;
constexpr int byCode = 2;

} // namespace

BrowseConfig countyList() {
    BrowseConfig c;
    c.caption = cp("Pregled županija");
    c.listStatus = "Pregled datoteke Zupanije file";
    c.table = &ZUPANIJE;
    c.tableText = "zupanije";
    c.columns = {
        {.header = cp("Šifra"),
         .field = "ZUP:SIFRAZUPANIJE",
         .picture = "@n6",
         .width = 30,
         .align = rt::ui::Align::Right},
        {.header = "Naziv", .field = "ZUP:NAZIV", .picture = "@s150", .width = -1},
    };
    c.orders = {
        {.tab = cp("Šifra"),
         .number = byCode,
         .key = ZUP_KSIFRAZUPANIJE.index,
         .locator = LocatorKind::Step,
         .locatorField = "ZUP:SIFRAZUPANIJE"},
        {.tab = "Naziv",
         .number = byName,
         .key = ZUP_KNAZIV.index,
         .locator = LocatorKind::Incremental,
         .locatorField = "ZUP:NAZIV",
         .locatorEntry = LocatorEntry{"Naziv:", "@s150"}},
    };
    c.form = UNOSZUPANIJE;
    c.enterByTab = true;
    c.windowRect = {0, 0, 260, 196};
    c.listRect = {4, 4, 252, 126};
    return c;
}

FormConfig countyForm() {
    FormConfig c;
    c.name = "UNOSZUPANIJE";
    c.caption = cp("Unos/Promjena županije");
    c.table = &ZUPANIJE;
    c.tableText = "zupanije";
    c.fields = {
        {.prompt = cp("Šifra županije:"),
         .field = "ZUP:SIFRAZUPANIJE",
         .picture = "@n6",
         .skip = true,
         .width = 36},
        {.prompt = "Naziv:", .field = "ZUP:NAZIV", .picture = "@s150", .width = 200},
    };
    c.numberField = "ZUP:SIFRAZUPANIJE";
    c.numberKey = ZUP_KSIFRAZUPANIJE.index;
    c.uniqueKeys = {{ZUP_KSIFRAZUPANIJE.index, "ZUP:KSifraZupanije"}};
    c.integrity = {RISNAP_ZUPANIJE, RIUPDATE_ZUPANIJE, RIDELETE_ZUPANIJE};
    c.windowRect = {0, 0, 300, 80};
    return c;
}

BrowseConfig municipalityList() {
    BrowseConfig c;
    c.caption = cp("Pregled Općina");
    c.listStatus = "Pregled datoteke opcine file";
    c.table = &OPCINE;
    c.tableText = "opcine";
    c.columns = {
        {.header = cp("Šifra"),
         .field = "OPC:SIFRAOPCINE",
         .picture = "@n6",
         .width = 30,
         .align = rt::ui::Align::Right},
        {.header = cp("Naziv Općine"), .field = "OPC:NAZIVOPCINE", .picture = "@s255", .width = -1},
    };
    c.orders = {
        {.tab = cp("Šifra"),
         .number = byCode,
         .key = OPC_KSIFRAOPCINE.index,
         .locator = LocatorKind::Step,
         .locatorField = "OPC:SIFRAOPCINE"},
        {.tab = "Naziv",
         .number = byName,
         .key = OPC_KNAZIV.index,
         .locator = LocatorKind::Step,
         .locatorField = "OPC:NAZIVOPCINE"},
    };
    c.form = UNOSOPCINE;
    c.enterByTab = true;
    c.windowRect = {0, 0, 260, 196};
    c.listRect = {4, 4, 252, 126};
    // The tab "Naziv" shows the name of the selected municipality; typing there locates
    // nothing (the list's own step locator does).
    c.addControls = [](Browse& browse, rt::ui::Window& w) {
        for (const int id : w.controlIds()) {
            const auto& tab = w.control(id);
            if (tab.kind() != rt::ui::ControlKind::Tab || tab.text() != "Naziv") {
                continue;
            }
            const auto sheet = w.control(browse.sheet()).rect();
            w.prompt("Naziv:", id).at(sheet.x + 4, sheet.y + 16, 40, 10);
            w.entry("@s255", "?OPC:NazivOpcine", id)
                .use(rt::ui::bind(OPCINE->NAZIVOPCINE, "OPC:NAZIVOPCINE"))
                .setReadOnly()
                .at(sheet.x + 48, sheet.y + 14, 190, 12);
        }
    };
    return c;
}

FormConfig municipalityForm() {
    FormConfig c;
    c.name = "UNOSOPCINE";
    c.caption = "Unos podataka u datoteku: opcine";
    c.table = &OPCINE;
    c.tableText = "opcine";
    c.fields = {
        {.prompt = cp("Šifra:"),
         .field = "OPC:SIFRAOPCINE",
         .picture = "@n6",
         .skip = true,
         .width = 36},
        {.prompt = cp("Naziv općine:"),
         .field = "OPC:NAZIVOPCINE",
         .picture = "@s255",
         .width = 200},
    };
    c.numberField = "OPC:SIFRAOPCINE";
    c.numberKey = OPC_KSIFRAOPCINE.index;
    c.uniqueKeys = {{OPC_KSIFRAOPCINE.index, "OPC:KSifraOpcine"}};
    c.integrity = {RISNAP_OPCINE, RIUPDATE_OPCINE, RIDELETE_OPCINE};
    c.windowRect = {0, 0, 300, 80};
    return c;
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
