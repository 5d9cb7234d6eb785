#include "donations/import/row_form.h"

#include "pattern/form.h"
#include "pattern/pick_list.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/desktop/window_catalog.h"

#include <functional>
#include <memory>

namespace donations {

namespace {

using pattern::FieldPlace;
using pattern::Form;
using pattern::FormFieldKind;
using rt::ui::Event;
using rt::ui::EventKind;

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

// A whole number written in decimal; empty for 0. An OIB keeps its 11 digits.
std::string decimalText(const rt::Decimal& number, std::size_t digits = 0) {
    if (number.isZero()) {
        return {};
    }
    std::string text = rt::numberText(number.units());
    if (text.size() < digits) {
        text.insert(0, digits - text.size(), '0');
    }
    return text;
}

// One linked number of the row.
struct Lookup {
    const char* field;
    shell::WindowName list; // the pick list in the window catalogue
    std::function<std::int32_t&()> number;
    std::function<bool()> read;           // the row of the number into its buffer
    std::function<void()> prepare;        // the buffer's number before the pick list opens
    std::function<std::int32_t()> chosen; // the number of the row chosen
    std::function<void()> takeOver;       // the row's fields into the staged row
};

const std::vector<Lookup>& lookups() {
    static const std::vector<Lookup> all = {
        {"POD:IDDAVATELJA", shell::WindowName{"DAVATELJI"},
         []() -> std::int32_t& { return PODCSV->IDDAVATELJA; },
         [] {
             DAVATELJI.clear();
             DAVATELJI->ID = PODCSV->IDDAVATELJA;
             return DAVATELJI.get(DA_PRIMARY);
         },
         [] { DAVATELJI->ID = PODCSV->IDDAVATELJA; }, [] { return DAVATELJI->ID; }, takeOverDonor},
        {"POD:SIFRAMJESTA", shell::WindowName{"NASELJA"},
         []() -> std::int32_t& { return PODCSV->SIFRAMJESTA; },
         [] {
             NASELJA.clear();
             NASELJA->SIFRANASELJA = PODCSV->SIFRAMJESTA;
             return NASELJA.get(NAS_PRIMARY);
         },
         [] { NASELJA->SIFRANASELJA = PODCSV->SIFRAMJESTA; }, [] { return NASELJA->SIFRANASELJA; },
         [] {
             PODCSV->MJESTO = rt::clip(NASELJA->NAZIVNASELJA.view());
             PODCSV->PTT = NASELJA->PTT.view();
         }},
        {"POD:IDAKCIJE", shell::WindowName{"AKCIJE"},
         []() -> std::int32_t& { return PODCSV->IDAKCIJE; },
         [] {
             AKCIJE.clear();
             AKCIJE->ID = PODCSV->IDAKCIJE;
             return AKCIJE.get(AKC_PRIMARY);
         },
         [] { AKCIJE->ID = PODCSV->IDAKCIJE; }, [] { return AKCIJE->ID; },
         [] { PODCSV->DATUM = AKCIJE->DATUM; }},
        {"POD:SIFDAVALISTA", shell::WindowName{"MJESTA_DAVANJA"},
         []() -> std::int32_t& { return PODCSV->SIFDAVALISTA; },
         [] {
             DAVALISTA.clear();
             DAVALISTA->ID = PODCSV->SIFDAVALISTA;
             return DAVALISTA.get(DAV_PRIMARY);
         },
         [] { DAVALISTA->ID = PODCSV->SIFDAVALISTA; }, [] { return DAVALISTA->ID; },
         [] { PODCSV->NAZIVDAVALISTA = rt::clip(DAVALISTA->NAZIV.view()); }},
    };
    return all;
}

// The pick list of a lookup; the staged row stays as typed. True when a row was chosen,
// whose number the field then holds.
bool pick(const Lookup& lookup) {
    const PodcsvRecord typed = *PODCSV;
    lookup.prepare();
    const bool chosen = pattern::pickFrom(lookup.list);
    const std::int32_t number = chosen ? lookup.chosen() : 0;
    *PODCSV = typed;
    if (chosen) {
        lookup.number() = number;
    }
    return chosen;
}

// Takes the linked row's fields over when the number is above 0 and has a row.
void takeOver(Form& form, const Lookup& lookup) {
    if (lookup.number() > 0 && lookup.read()) {
        lookup.takeOver();
    }
    form.window().display();
}

// The number of a lookup accepted: false when the user closed the pick list without a choice
// (the focus is then back on the number).
bool accept(Form& form, const Lookup& lookup) {
    if (lookup.number() != 0 && !lookup.read() && !pick(lookup)) {
        form.window().select(form.controlOf(lookup.field));
        form.window().display();
        return false;
    }
    takeOver(form, lookup);
    return true;
}

// The same on "&Spremi", for a number that the user has not accepted yet: only a number
// without a row opens its pick list and takes the chosen row over; a number that exists keeps
// the fields as the user left them.
bool validate(Form& form, const Lookup& lookup) {
    if (lookup.number() == 0 || lookup.read()) {
        return true;
    }
    return accept(form, lookup);
}

struct RowFormState {
    std::vector<std::pair<int, const Lookup*>> buttons; // "..." beside each number
};

} // namespace

void takeOverDonor() {
    PODCSV->OIB = decimalText(DAVATELJI->OIB, 11);
    PODCSV->JMBG = decimalText(DAVATELJI->MB);
    PODCSV->PREZIME = rt::clip(DAVATELJI->PREZIME.view());
    PODCSV->IME = rt::clip(DAVATELJI->IME.view());
    PODCSV->ADRESA = rt::clip(DAVATELJI->ADRESA.view());
    PODCSV->MJESTO = rt::clip(DAVATELJI->MJESTO.view());
    PODCSV->DATUMR = DAVATELJI->DATUMR;
    PODCSV->KGRUPA = DAVATELJI->KRVNAGRUPA.view();
    PODCSV->SIFRAMJESTA = DAVATELJI->ID_PREBIVALISTA;
}

pattern::FormConfig importRowForm() {
    pattern::FormConfig c;
    c.name = "UNOSCSV";
    c.caption = "Unos podataka u datoteku: PodCSV";
    c.table = &PODCSV;
    c.tableText = "PodCSV";
    c.otherTables = {{&DAVATELJI, 1}, {&NASELJA, 1}, {&AKCIJE, 1}, {&DAVALISTA, 1}};
    c.reservation = pattern::Reservation::OnSave;
    const auto entry = [](std::string prompt, std::string field, std::string picture, int width) {
        return pattern::FormField{.prompt = cp(prompt),
                                  .field = std::move(field),
                                  .picture = std::move(picture),
                                  .width = width};
    };
    c.fields = {
        entry("Id Davatelja:", "POD:IDDAVATELJA", "@n_7", 40),
        entry("Prezime:", "POD:PREZIME", "@s35", 110),
        entry("Ime:", "POD:IME", "@s35", 110),
        entry("OIB:", "POD:OIB", "@s11", 56),
        {.prompt = cp("Datum Rođenja:"),
         .field = "POD:DATUMR",
         .picture = "@d06.b",
         .width = 50,
         .dates = rt::DateBound::UpToToday},
        {.prompt = "Krvna grupa:",
         .field = "POD:KGRUPA",
         .picture = "@s3",
         .kind = FormFieldKind::DropList,
         .choices = {"A+", "B+", "AB+", "0+", "A-", "B-", "AB-", "0-"},
         .width = 40},
        {.prompt = "Spol",
         .field = "POD:SPOL",
         .kind = FormFieldKind::Option,
         .choices = {"M", "Z"},
         .width = 90},
        entry("Adresa:", "POD:ADRESA", "@s77", 130),
        entry("Šifra mjesta:", "POD:SIFRAMJESTA", "@n_7", 40),
        entry("PTT:", "POD:PTT", "@s5", 30),
        entry("Mjesto:", "POD:MJESTO", "@s77", 130),
        entry("ID Akcije:", "POD:IDAKCIJE", "@n_7", 40),
        entry("Datum davanja:", "POD:DATUM", "@d06.b", 50),
        entry("ID davališta:", "POD:SIFDAVALISTA", "@n_7", 40),
        {.prompt = "Dao krv",
         .field = "POD:DAOKRV",
         .kind = FormFieldKind::Option,
         .choices = {"DA", "NE"},
         .width = 90},
        entry("Razlog Odbijanja:", "POD:RAZLOGODBIJANJA", "@s150", 130),
        entry("Naziv davališta:", "POD:NAZIVDAVALISTA", "@s150", 130),
        entry("Opis:", "POD:OPIS", "@s55", 130),
        entry("Greška:", "POD:GRESKA", "@n2", 20),
        entry("Opis greške:", "POD:OPISGRESKE", "@s100", 130),
        entry("Za broj davanja:", "POD:BROJ", "@n5", 30),
    };
    // The right column's prompts ("Razlog Odbijanja:") are the longer ones: their fields stand
    // a little further off, so that no prompt touches its field.
    const auto at = [](std::string field, int x, int y) {
        return FieldPlace{
            .field = std::move(field), .x = x, .y = y, .promptWidth = x > 6 ? 68 : 62};
    };
    c.places = {
        at("POD:IDDAVATELJA", 6, 6),
        at("POD:PREZIME", 6, 20),
        at("POD:IME", 6, 34),
        at("POD:OIB", 6, 48),
        at("POD:DATUMR", 6, 62),
        at("POD:KGRUPA", 6, 76),
        at("POD:SPOL", 6, 90),
        at("POD:ADRESA", 6, 110),
        at("POD:SIFRAMJESTA", 6, 124),
        at("POD:PTT", 6, 138),
        at("POD:MJESTO", 6, 152),
        at("POD:IDAKCIJE", 212, 6),
        at("POD:DATUM", 212, 20),
        at("POD:SIFDAVALISTA", 212, 34),
        at("POD:DAOKRV", 212, 48),
        at("POD:RAZLOGODBIJANJA", 212, 68),
        at("POD:NAZIVDAVALISTA", 212, 82),
        at("POD:OPIS", 212, 96),
        at("POD:GRESKA", 212, 110),
        at("POD:OPISGRESKE", 212, 124),
        at("POD:BROJ", 212, 138),
    };
    c.windowRect = {0, 0, 416, 190};

    const auto state = std::make_shared<RowFormState>();
    c.addControls = [state](Form& form, rt::ui::Window& w) {
        for (const auto& lookup : lookups()) {
            const auto r = w.control(form.controlOf(lookup.field)).rect();
            const int id = w.button("...", std::string("?Pick:") + lookup.field)
                               .at(r.x + r.width + 2, r.y - 1, 14, 13)
                               .id();
            state->buttons.emplace_back(id, &lookup);
        }
    };
    c.takeEvent = [state](Form& form, const Event& e) {
        if (e.kind != EventKind::Accepted || form.request() == 6 || form.request() == 3) {
            return false;
        }
        for (const auto& [button, lookup] : state->buttons) {
            if (e.control == button) {
                form.window().update();
                pick(*lookup);
                takeOver(form, *lookup);
                return true;
            }
        }
        for (const auto& lookup : lookups()) {
            if (e.control == form.controlOf(lookup.field)) {
                accept(form, lookup);
                return true;
            }
        }
        return false;
    };
    c.checkBeforeSave = [](Form& form) {
        for (const auto& lookup : lookups()) {
            if (!validate(form, lookup)) {
                return false;
            }
        }
        return true;
    };
    return c;
}

} // namespace donations

void UNOSCSV() {
    pattern::Form(donations::importRowForm()).run();
}
