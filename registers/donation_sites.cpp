/*
 * Configures the donation-site register for the pattern engine. donationSiteList gives a Browse
 * six sortable columns, two orders each with a typed locator, and the form UNOSDAVALISTA. addMerge
 * then attaches the merging of two sites to that same configuration, using siteMoves to move the
 * EVIDENCIJA and AKCIJE rows of the second site to the first. donationSiteForm gives a Form five
 * fields and the keys it treats as unique. MJESTA_DAVANJA and UNOSDAVALISTA build a fresh
 * configuration on each call and run it.
 */
#include "registers/donation_sites.h"

#include "pattern/browse.h"
#include "pattern/form.h"
#include "registers/bound_statement.h"
#include "registers/merge.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "services/datamodel/datamodel_tables.h"

namespace registers {

using namespace pattern;

namespace {

using rt::data::odbc::Parameter;

constexpr int byName = 1;
constexpr int byNumber = 2;
// This is the position of the name tab on the sheet, second in the orders list. It is not the
// order number byName, which is 1.
constexpr int nameTab = 2; // the tab "&2) Naziv"

// The donation records and the drives of the second site move to the first (which stands in
// the record buffer), with the copies of its name and address.
std::vector<ReferenceMove> siteMoves(std::int64_t first, std::int64_t second) {
    // Name and address are read from the DAVALISTA buffer, clipped, at the moment siteMoves is
    // called, so the first site must already stand in the buffer then. The statements carry these
    // copied values rather than reading the buffer later.
    const std::string name(rt::clip(DAVALISTA->NAZIV.view()));
    const std::string address(rt::clip(DAVALISTA->ADRESA.view()));
    // Each UPDATE's parameters follow its placeholders in order. For first 5 and second 9,
    // EVIDENCIJA rows with id_davalista 9 get 5 together with site 5's name and address, and
    // AKCIJE rows get 5 with that name as opis_davalista.
    return {
        {&EVIDENCIJA,
         "UPDATE " + sqlTableName(EVIDENCIJA) +
             " SET id_davalista = ?, nazivdavalista = ?, adresadavalista = ?"
             " WHERE id_davalista = ?",
         {Parameter::of(first), Parameter::of(name), Parameter::of(address), Parameter::of(second)},
         "id_davalista",
         second},
        {&AKCIJE,
         "UPDATE " + sqlTableName(AKCIJE) +
             " SET id_davalista = ?, opis_davalista = ? WHERE id_davalista = ?",
         {Parameter::of(first), Parameter::of(name), Parameter::of(second)},
         "id_davalista",
         second},
    };
}

} // namespace

BrowseConfig donationSiteList() {
    BrowseConfig c{
        .caption = "Pregled datoteke:  Mjesta davanja ",
        .listStatus = "Pregled datoteke davalista file",
        .table = &DAVALISTA,
        .otherTables = {{&EVIDENCIJA, 1}, {&AKCIJE, 1}},
        .columns = {{.header = "id",
                     .field = "DAV:ID",
                     .picture = "@n06",
                     .width = 31,
                     .align = right,
                     .sortField = "dav:id"},
                    {.header = "Naziv",
                     .field = "DAV:NAZIV",
                     .picture = "@s100",
                     .width = 125,
                     .sortField = "dav:naziv"},
                    {.header = "Adresa",
                     .field = "DAV:ADRESA",
                     .picture = "@s100",
                     .width = 80,
                     .sortField = "dav:adresa"},
                    {.header = "Mjesto",
                     .field = "DAV:MJESTO",
                     .picture = "@s100",
                     .width = 80,
                     .sortField = "dav:mjesto"},
                    {.header = "Opis",
                     .field = "DAV:OPIS",
                     .picture = "@s255",
                     .width = 93,
                     .sortField = "dav:opis"},
                    {.header = "Oznaka",
                     .field = "DAV:OZNAKA",
                     .picture = "@s1",
                     .width = 28,
                     .sortField = "dav:oznaka"}},
        .orders = {{.tab = "&1) ID",
                    .number = byNumber,
                    .key = DAV_PRIMARY.index,
                    .locator = LocatorKind::Entry,
                    .locatorEntry = LocatorEntry{"Id:", "@n6", 40, 40}},
                   {.tab = "&2) Naziv",
                    .number = byName,
                    .key = DAV_KNAZIV.index,
                    .locator = LocatorKind::Entry,
                    .locatorEntry = LocatorEntry{"Naziv:", "@s100", 40, 200}}},
        .headerSort = true,
        .printSection = rt::utf8ToCp1250("Šifrarnici"),
        .form = UNOSDAVALISTA,
        .windowRect = {0, 0, 460, 216},
        .listRect = {4, 20, 452, 126},
        // The list opens by name; a pick list at the name in its caller's record buffer.
        .addControls = [](Browse& browse,
                          rt::ui::Window& w) { w.control(browse.sheet()).setChoice(nameTab); },
    };
    // The merge is added after the configuration is built because addMerge changes c itself. Its
    // tables are the same two that siteMoves updates, and its number key is the primary key of
    // DAVALISTA.
    addMerge(c, MergeSetup{
                    .numberField = "DAV:ID",
                    .nameField = "DAV:NAZIV",
                    .numberKey = DAV_PRIMARY.index,
                    .question = rt::utf8ToCp1250("Dali ste sigruni da želite spojiti podatke "),
                    .tables = {&EVIDENCIJA, &AKCIJE},
                    .moves = siteMoves,
                    .instructions = true,
                });
    return c;
}

FormConfig donationSiteForm() {
    // Unlike the county form, the name key is listed among the unique keys beside the primary key.
    // The id is skipped in entry and named as the number field.
    return {
        .name = "UNOSDAVALISTA",
        .caption = "Unos podataka u datoteku: Davalista",
        .table = &DAVALISTA,
        .fields =
            {{.prompt = "id:", .field = "DAV:ID", .picture = "@n06", .skip = true, .width = 36},
             {.prompt = "Naziv:", .field = "DAV:NAZIV", .picture = "@s100", .width = 220},
             {.prompt = "Adresa:", .field = "DAV:ADRESA", .picture = "@s100", .width = 220},
             {.prompt = "Mjesto:", .field = "DAV:MJESTO", .picture = "@s100", .width = 220},
             {.prompt = "Opis:", .field = "DAV:OPIS", .picture = "@s255", .width = 220}},
        .numberField = "DAV:ID",
        .uniqueKeys = {{DAV_PRIMARY.index, "dav:PRIMARY"}, {DAV_KNAZIV.index, "dav:Knaziv"}},
        .windowRect = {0, 0, 330, 110},
    };
}

} // namespace registers

void MJESTA_DAVANJA() {
    pattern::Browse(registers::donationSiteList()).run();
}

void UNOSDAVALISTA() {
    pattern::Form(registers::donationSiteForm()).run();
}
