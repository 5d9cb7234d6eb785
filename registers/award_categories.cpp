/*
 * Describes the award-category register as two configurations, a list and a form, which the
 * generic Browse and Form engines run. The two entry points only build their configuration and run
 * it. The list names UNOSKATEGORIJA as its form, and that is how a row of the list reaches the
 * form.
 */
#include "registers/award_categories.h"

#include "pattern/browse.h"
#include "pattern/form.h"
#include "services/datamodel/datamodel_tables.h"

namespace registers {

using namespace pattern;

// The list shows the sex, description, number of donations and the Od/Do range, while KAT:MAX
// appears only in the form. It has one order, on the KAT_KID key.
BrowseConfig awardCategoryList() {
    return {
        .caption = "Pregled datoteke: Kategorije priznanja",
        .listStatus = "Pregled datoteke katpriznanja file",
        .table = &KATPRIZNANJA,
        .columns =
            {{.header = "id", .field = "KAT:ID", .picture = "@n5", .width = 24, .align = right},
             {.header = "Spol", .field = "KAT:SPOL", .picture = "@s1", .width = 20},
             {.header = "Opis", .field = "KAT:OPIS", .picture = "@s55", .width = 160},
             {.header = "Broj davanja",
              .field = "KAT:MIN",
              .picture = "@n3",
              .width = 48,
              .align = right},
             {.header = "Od", .field = "KAT:KATOD", .picture = "@n3", .width = 20, .align = right},
             {.header = "Do", .field = "KAT:KATDO", .picture = "@n3", .width = 20, .align = right},
             {.header = "Napomena", .field = "KAT:NAPOMENA", .picture = "@s100", .width = 120}},
        .orders = {{.tab = "ID",
                    .key = KAT_KID.index,
                    .locator = LocatorKind::Step,
                    .scrollStops = true}},
        .headerSort = true,
        .printSection = "Priznanja",
        .form = UNOSKATEGORIJA,
    };
}

// The id field is skipped, so the user never types it, and numberField names it as the row's
// number for the form engine. Sex is limited to the two options M and Z. Two unique keys are
// checked, the number and the sex with number of donations, each paired with its key name.
FormConfig awardCategoryForm() {
    return {
        .name = "UNOSKATEGORIJA",
        .caption = "Unos podataka u datoteku: Kategorije",
        .table = &KATPRIZNANJA,
        .fields =
            {{.prompt = "id:", .field = "KAT:ID", .picture = "@n04", .skip = true, .width = 30},
             {.prompt = "Opis:", .field = "KAT:OPIS", .picture = "@s55", .width = 200},
             {.prompt = "Spol",
              .field = "KAT:SPOL",
              .kind = FormFieldKind::Option,
              .choices = {"M", "Z"},
              .width = 60},
             {.prompt = "Za broj davanja:", .field = "KAT:MIN", .picture = "@n-14", .width = 60},
             {.prompt = "Od broja davanja:", .field = "KAT:KATOD", .picture = "@n3", .width = 30},
             {.prompt = "Do broja davanja:", .field = "KAT:KATDO", .picture = "@n3", .width = 30},
             {.prompt = "Max:", .field = "KAT:MAX", .picture = "@n-14", .width = 60},
             {.prompt = "Napomena:", .field = "KAT:NAPOMENA", .picture = "@s100", .width = 200}},
        .numberField = "KAT:ID",
        .uniqueKeys = {{KAT_KID.index, "KAT:Kid"}, {KAT_KSPOLBROJ.index, "KAT:KSpolBroj"}},
        .windowRect = {0, 0, 310, 200},
    };
}

} // namespace registers

// A fresh configuration is built on each call, so each run has its own.
void KATPRIZNAJA() {
    pattern::Browse(registers::awardCategoryList()).run();
}

void UNOSKATEGORIJA() {
    pattern::Form(registers::awardCategoryForm()).run();
}
