#include "registers/organisations.h"

#include "pattern/browse.h"
#include "pattern/form.h"
#include "pattern/requests.h"
#include "registers/bound_statement.h"
#include "registers/merge.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "runtime/ui/keys.h"
#include "services/datamodel/datamodel_tables.h"

namespace registers {

using namespace pattern;

namespace {

using rt::data::odbc::Parameter;

constexpr int byName = 1;
constexpr int byNumber = 2;
constexpr std::size_t placeCapacity = 100; // DA:MJESTOORGANIZACIJE

// The donation records and donors of the second organisation move to the first (which
// stands in the record buffer), with the copies of its name and place.
std::vector<ReferenceMove> organisationMoves(std::int64_t first, std::int64_t second) {
    const std::string name(rt::clip(ORGANIZACIJE->NAZIV.view()));
    const std::string place =
        donorPlaceOf(ORGANIZACIJE->ADRESA.view(), ORGANIZACIJE->MJESTO.view());
    return {
        {&EVIDENCIJA,
         "UPDATE " + sqlTableName(EVIDENCIJA) + " SET idorg = ?, organizacija = ? WHERE idorg = ?",
         {Parameter::of(first), Parameter::of(name), Parameter::of(second)},
         "idorg",
         second},
        {&DAVATELJI,
         "UPDATE " + sqlTableName(DAVATELJI) +
             " SET id_organizacije = ?, nazivorganizacije = ?, mjestoorganizacije = ?"
             " WHERE id_organizacije = ?",
         {Parameter::of(first), Parameter::of(name), Parameter::of(place), Parameter::of(second)},
         "id_organizacije",
         second},
    };
}

// The list has no header-click sort: a double click on a column header acts as one on the
// highlighted row.
bool headerActsAsRow(Browse& browse, const rt::ui::Event& e) {
    if (e.kind != rt::ui::EventKind::AlertKey || e.control != browse.list().id() ||
        e.key != rt::ui::key::mouseLeft2 || browse.list().mouseDownRow() != 0) {
        return false;
    }
    if (browse.pageRows() > 0) {
        const int button =
            browse.localRequest() == selectRecord ? browse.buttonSelect() : browse.buttonChange();
        browse.window().post(rt::ui::EventKind::Accepted, button);
    }
    return true;
}

} // namespace

std::string donorPlaceOf(std::string_view address, std::string_view place) {
    std::string text = std::string(rt::clip(address)) + ", " + std::string(rt::clip(place));
    if (text.size() > placeCapacity) {
        text.resize(placeCapacity);
    }
    return text;
}

BrowseConfig organisationList() {
    BrowseConfig c{
        .caption = "Pregled datoteke: organizacije file",
        .listStatus = "Pregled datoteke organizacije file",
        .table = &ORGANIZACIJE,
        .otherTables = {{&DAVALISTA, 1}, {&DAVATELJI, 1}, {&EVIDENCIJA, 1}},
        .columns =
            {{.header = "id", .field = "ORG:ID", .picture = "@n05", .width = 28, .align = right},
             {.header = "Naziv", .field = "ORG:NAZIV", .picture = "@s100", .width = 121},
             {.header = "Adresa", .field = "ORG:ADRESA", .picture = "@s100", .width = 115},
             {.header = "Mjesto", .field = "ORG:MJESTO", .picture = "@s100", .width = 106},
             {.header = "Opis", .field = "ORG:OPIS", .picture = "@s222", .width = 80},
             {.header = "oznaka", .field = "ORG:OZNAKA", .picture = "@s1", .width = 28}},
        .orders = {{.tab = "&1)-Id",
                    .number = byNumber,
                    .key = ORG_PRIMARY.index,
                    .locator = LocatorKind::Entry,
                    .locatorEntry = LocatorEntry{"id:", "@n5", 40, 40}},
                   {.tab = "&2)-Naziv",
                    .number = byName,
                    .key = ORG_KNAZIV.index,
                    .locator = LocatorKind::Entry,
                    .locatorEntry = LocatorEntry{"Naziv:", "@s100", 40, 200}}},
        .printSection = rt::utf8ToCp1250("Šifrarnici"),
        .form = UNOSORGANIZACIJA,
        .windowRect = {0, 0, 500, 216},
        .listRect = {4, 20, 492, 126},
        .takeEvent = headerActsAsRow,
    };
    addMerge(c, MergeSetup{
                    .numberField = "ORG:ID",
                    .nameField = "ORG:NAZIV",
                    .numberKey = ORG_PRIMARY.index,
                    .question = rt::utf8ToCp1250("Dali ste sigurni da želite spojiti podatke "),
                    .tables = {&EVIDENCIJA, &DAVATELJI},
                    .moves = organisationMoves,
                    .instructions = true,
                });
    return c;
}

FormConfig organisationForm() {
    return {
        .name = "UNOSORGANIZACIJA",
        .caption = "Unos podataka u datoteku: Organizacije",
        .table = &ORGANIZACIJE,
        .fields =
            {{.prompt = "Id:", .field = "ORG:ID", .picture = "@n05", .skip = true, .width = 36},
             {.prompt = "Naziv:", .field = "ORG:NAZIV", .picture = "@s100", .width = 220},
             {.prompt = "Adresa:", .field = "ORG:ADRESA", .picture = "@s100", .width = 220},
             {.prompt = "Mjesto:", .field = "ORG:MJESTO", .picture = "@s100", .width = 220},
             {.prompt = "Ne kreiraj dopisnice",
              .field = "ORG:NEKREIRAJDOPISNICE",
              .kind = FormFieldKind::Check,
              .width = 120},
             {.prompt = "Opis:", .field = "ORG:OPIS", .picture = "@s222", .width = 220}},
        .numberField = "ORG:ID",
        .uniqueKeys = {{ORG_PRIMARY.index, "org:PRIMARY"}, {ORG_KNAZIV.index, "org:Knaziv"}},
        .windowRect = {0, 0, 330, 126},
    };
}

} // namespace registers

void ORGANIZACIJE_BROWSE() {
    pattern::Browse(registers::organisationList()).run();
}

void UNOSORGANIZACIJA() {
    pattern::Form(registers::organisationForm()).run();
}
