#include "registers/award_categories.h"

#include "pattern/browse.h"
#include "pattern/form.h"
#include "shell/services/datamodel_tables.h"
#include "shell/services/referential_integrity.h"

namespace registers {

BrowseConfig awardCategoryList() {
    BrowseConfig c;
    c.caption = "Pregled datoteke: Kategorije priznanja";
    c.listStatus = "Pregled datoteke katpriznanja file";
    c.table = &KATPRIZNANJA;
    c.tableText = "katpriznanja";
    c.columns = {
        {"id", "KAT:ID", "@n5", 24, rt::ui::Align::Right, "KAT:id"},
        {"Spol", "KAT:SPOL", "@s1", 20, rt::ui::Align::Left, "KAT:Spol"},
        {"Opis", "KAT:OPIS", "@s55", 160, rt::ui::Align::Left, "KAT:Opis"},
        {"Broj davanja", "KAT:MIN", "@n3", 48, rt::ui::Align::Right, "KAT:Min"},
        {"Od", "KAT:KATOD", "@n3", 20, rt::ui::Align::Right, "KAT:KatOd"},
        {"Do", "KAT:KATDO", "@n3", 20, rt::ui::Align::Right, "KAT:KatDo"},
        {"Napomena", "KAT:NAPOMENA", "@s100", 120, rt::ui::Align::Left, "KAT:Napomena"},
    };
    BrowseOrder byNumber;
    byNumber.tab = "ID";
    byNumber.number = 1;
    byNumber.key = KAT_KID.index;
    byNumber.locator = LocatorKind::Step;
    byNumber.locatorField = "KAT:ID";
    byNumber.scrollStops = true;
    c.orders = {byNumber};
    c.headerSort = true;
    c.printSection = "Priznanja";
    c.form = UNOSKATEGORIJA;
    return c;
}

FormConfig awardCategoryForm() {
    FormConfig c;
    c.name = "UNOSKATEGORIJA";
    c.caption = "Unos podataka u datoteku: Kategorije";
    c.table = &KATPRIZNANJA;
    c.tableText = "katpriznanja";
    c.fields = {
        {"id:", "KAT:ID", "@n04", FormFieldKind::Entry, {}, true, 30},
        {"Opis:", "KAT:OPIS", "@s55", FormFieldKind::Entry, {}, false, 200},
        {"Spol", "KAT:SPOL", "", FormFieldKind::Option, {"M", "Z"}, false, 60},
        {"Za broj davanja:", "KAT:MIN", "@n-14", FormFieldKind::Entry, {}, false, 60},
        {"Od broja davanja:", "KAT:KATOD", "@n3", FormFieldKind::Entry, {}, false, 30},
        {"Do broja davanja:", "KAT:KATDO", "@n3", FormFieldKind::Entry, {}, false, 30},
        {"Max:", "KAT:MAX", "@n-14", FormFieldKind::Entry, {}, false, 60},
        {"Napomena:", "KAT:NAPOMENA", "@s100", FormFieldKind::Entry, {}, false, 200},
    };
    c.numberField = "KAT:ID";
    c.numberKey = KAT_KID.index;
    c.uniqueKeys = {{KAT_KID.index, "KAT:Kid"}, {KAT_KSPOLBROJ.index, "KAT:KSpolBroj"}};
    c.integrity = {RISNAP_KATPRIZNANJA, RIUPDATE_KATPRIZNANJA, RIDELETE_KATPRIZNANJA};
    c.windowRect = {0, 0, 310, 200};
    return c;
}

} // namespace registers

void KATPRIZNAJA() {
    registers::Browse(registers::awardCategoryList()).run();
}

void UNOSKATEGORIJA() {
    registers::Form(registers::awardCategoryForm()).run();
}
