// UNOSNASELJA: the form of one settlement. Its municipality and county are looked up by
// their numbers when those are accepted (or chosen with "..." from their pick lists), and
// their names are copied into the settlement.

#include "pattern/form.h"
#include "pattern/requests.h"
#include "registers/counties.h"
#include "registers/settlements.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "runtime/core/thread.h"
#include "services/datamodel/datamodel_tables.h"

#include <memory>

namespace registers {

using namespace pattern;

namespace {

using rt::ui::EventKind;

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

// The two lookups of the form: the settlement's municipality and its county.
enum class Place : std::uint8_t { Municipality, County };

constexpr Place places[] = {Place::Municipality, Place::County};

const char* numberField(Place place) {
    return place == Place::Municipality ? "NAS:SIFRAOPCINE" : "NAS:SIFRAZUPANIJE";
}

std::int32_t& numberOf(Place place) {
    return place == Place::Municipality ? NASELJA->SIFRAOPCINE : NASELJA->SIFRAZUPANIJE;
}

// Puts the number (its lower 16 bits, as the code lists keep it) into the code list's
// record buffer.
void placeNumber(Place place, std::int32_t number) {
    const auto code = static_cast<std::uint16_t>(number & 0xFFFF);
    if (place == Place::Municipality) {
        OPCINE.clear();
        OPCINE->SIFRAOPCINE = code;
    } else {
        ZUPANIJE.clear();
        ZUPANIJE->SIFRAZUPANIJE = code;
    }
}

// Reads the municipality or county of that number.
bool find(Place place, std::int32_t number) {
    placeNumber(place, number);
    return place == Place::Municipality ? OPCINE.get(OPC_KSIFRAOPCINE)
                                        : ZUPANIJE.get(ZUP_KSIFRAZUPANIJE);
}

// The pick list positioned at that number; true when the user chose a row.
bool pick(Place place, std::int32_t number) {
    placeNumber(place, number);
    rt::GLOBALREQUEST = selectRecord;
    if (place == Place::Municipality) {
        OPCINE_BROWSE();
    } else {
        ZUPANIJE_BROWSE();
    }
    return rt::GLOBALRESPONSE == requestCompleted;
}

// The row found or chosen: its number and name into the settlement.
void takeFound(Place place) {
    if (place == Place::Municipality) {
        NASELJA->SIFRAOPCINE = OPCINE->SIFRAOPCINE;
        NASELJA->NAZIVOPCINE = std::string(rt::clip(OPCINE->NAZIVOPCINE.view()));
    } else {
        NASELJA->SIFRAZUPANIJE = ZUPANIJE->SIFRAZUPANIJE;
        NASELJA->NAZIVZUPANIJE = std::string(rt::clip(ZUPANIJE->NAZIV.view()));
    }
}

void clearName(Place place) {
    if (place == Place::Municipality) {
        NASELJA->NAZIVOPCINE = "";
    } else {
        NASELJA->NAZIVZUPANIJE = "";
    }
}

// The number field accepted: the row of that number, or the pick list when there is none.
// False when the user closed the pick list without a choice (the focus is then back on the
// number field).
bool numberAccepted(Form& form, Place place) {
    const std::int32_t number = numberOf(place);
    if (number == 0) {
        clearName(place); // the name belongs to the number: no number, no name
    } else if (find(place, number) || pick(place, number)) {
        takeFound(place);
    } else {
        form.window().select(form.controlOf(numberField(place)));
        return false;
    }
    form.window().display();
    return true;
}

// "...": the pick list at the number in the field; a choice takes its number and name.
void pickPressed(Form& form, Place place) {
    if (!pick(place, numberOf(place))) {
        form.window().select(form.controlOf(numberField(place)));
        return;
    }
    takeFound(place);
    form.window().display();
}

// The "..." buttons beside the two numbers.
struct PickButtons {
    int of[2] = {0, 0};
};

} // namespace

FormConfig settlementForm() {
    FormConfig c;
    c.name = "UNOSNASELJA";
    c.caption = "Unos podataka u datoteku: Naselja";
    c.table = &NASELJA;
    c.create = 0;
    c.otherTables = {{&OPCINE, 1}, {&ZUPANIJE, 1}};
    c.fields = {
        {.prompt = cp("Šifra Naselja:"),
         .field = "NAS:SIFRANASELJA",
         .picture = "@n5",
         .skip = true,
         .width = 36},
        {.prompt = "Naziv Naselja:", .field = "NAS:NAZIVNASELJA", .picture = "@s50", .width = 180},
        {.prompt = "PTT:", .field = "NAS:PTT", .picture = "@s5", .width = 36},
        {.prompt = cp("Šifra Općine:"), .field = "NAS:SIFRAOPCINE", .picture = "@n5", .width = 36},
        {.prompt = cp("Naziv Općine:"),
         .field = "NAS:NAZIVOPCINE",
         .picture = "@s50",
         .width = 180},
        {.prompt = cp("Šifra Županije:"),
         .field = "NAS:SIFRAZUPANIJE",
         .picture = "@n5",
         .width = 36},
        {.prompt = cp("Naziv Županije:"),
         .field = "NAS:NAZIVZUPANIJE",
         .picture = "@s50",
         .width = 180},
    };
    c.numberField = "NAS:SIFRANASELJA";
    c.uniqueKeys = {{NAS_PRIMARY.index, "nas:PRIMARY"},
                    {NAS_KNAZIVNASELJA.index, "nas:KNazivNaselja"}};
    c.windowRect = {0, 0, 300, 150};

    const auto buttons = std::make_shared<PickButtons>();
    c.addControls = [buttons](Form& form, rt::ui::Window& w) {
        for (const Place place : places) {
            const auto field = w.control(form.controlOf(numberField(place))).rect();
            buttons->of[static_cast<int>(place)] =
                w.button("...")
                    .at(field.x + field.width + 4, field.y, 16, field.height)
                    .setSkip()
                    .id();
        }
    };
    c.takeEvent = [buttons](Form& form, const rt::ui::Event& e) {
        if (e.kind != EventKind::Accepted || form.request() == viewRecord) {
            return false;
        }
        for (const Place place : places) {
            if (e.control == buttons->of[static_cast<int>(place)]) {
                pickPressed(form, place);
                return true;
            }
            if (e.control == form.controlOf(numberField(place))) {
                numberAccepted(form, place);
                return true;
            }
        }
        return false;
    };
    // Every lookup runs again before the save: a number that names no row stops it.
    c.checkBeforeSave = [](Form& form) {
        return numberAccepted(form, Place::Municipality) && numberAccepted(form, Place::County);
    };
    return c;
}

} // namespace registers

void UNOSNASELJA() {
    pattern::Form(registers::settlementForm()).run();
}
