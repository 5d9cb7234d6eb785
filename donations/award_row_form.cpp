/*
 * Defines the entry form for one row of the award register EVIDENCIJAPRIZNANJA, with the donor
 * looked up in DAVATELJI and the category in KATPRIZNANJA. addControls adds a pick button next to
 * each of those two fields and a category description; their control ids go into one
 * AwardRowWindow shared by the three callbacks. takeEvent handles the window opening, entry into
 * the surname, the accepted donor, category and status fields, and the buttons. checkBeforeSave
 * repeats both lookups, so a stored row carries a known donor and category. showState runs after
 * each change to refresh whether the date can be entered and what description is shown.
 */
#include "donations/award_row_form.h"

#include "pattern/form.h"
#include "pattern/pick_list.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "runtime/ui/event.h"
#include "runtime/ui/window.h"
#include "services/datamodel/datamodel_tables.h"

#include <memory>

namespace donations {

namespace {

using pattern::Form;
using pattern::FormFieldKind;
using rt::ui::Event;
using rt::ui::EventKind;

// Ids of the controls that addControls creates, read later by takeEvent and showState.
struct AwardRowWindow {
    int donorPick = 0;
    int categoryPick = 0;
    int description = 0;
};

// The donor's names into the row, from the donor last read.
void copyNames() {
    // Holds only after a successful read or pick of DAVATELJI, because the names come from that
    // buffer.
    EVIDENCIJAPRIZNANJA->PREZIME = rt::clip(DAVATELJI->PREZIME.view());
    EVIDENCIJAPRIZNANJA->IME = rt::clip(DAVATELJI->IME.view());
}

// Reads the row's donor; none of that number opens the donor register as a pick list. False
// when no donor was found or chosen (the field keeps its number).
bool lookUpDonor(bool pickAtOnce) {
    const auto number = EVIDENCIJAPRIZNANJA->ID_DAVATELJA;
    // A donor number of 0 is accepted without a read, so a row can be stored with no donor, and
    // its names stay as typed.
    if (number == 0 && !pickAtOnce) {
        return true;
    }
    DAVATELJI.clear();
    DAVATELJI->ID = number;
    // With pickAtOnce the read is skipped and the pick list opens directly, which is the path the
    // donor button takes.
    bool found = !pickAtOnce && DAVATELJI.get(DA_PRIMARY);
    if (!found) {
        DAVATELJI->ID = number;
        found = pattern::pickFrom("DAVATELJI");
        if (found) {
            // Only a chosen donor replaces the row's number; if nothing is chosen, the typed
            // number stays and the function answers false.
            EVIDENCIJAPRIZNANJA->ID_DAVATELJA = DAVATELJI->ID;
        }
    }
    if (found) {
        copyNames();
    }
    return found;
}

bool lookUpCategory(bool pickAtOnce) {
    const auto number = EVIDENCIJAPRIZNANJA->KATEGORIJA;
    // Clearing the buffer on 0 blanks the description that showState shows.
    if (number == 0 && !pickAtOnce) {
        KATPRIZNANJA.clear();
        return true;
    }
    KATPRIZNANJA.clear();
    KATPRIZNANJA->ID = number;
    bool found = !pickAtOnce && KATPRIZNANJA.get(KAT_KID);
    if (!found) {
        // Unlike the donor lookup, this copies nothing but the chosen category's number into the
        // row.
        found = pattern::pickFrom("KATPRIZNAJA");
        if (found) {
            EVIDENCIJAPRIZNANJA->KATEGORIJA = KATPRIZNANJA->ID;
        }
    }
    return found;
}

void showState(Form& form, const AwardRowWindow& controls) {
    auto& w = form.window();
    // The date received means nothing while the award is due and not received.
    w.control(form.controlOf("EV:DATUMPRIMITKA"))
        .enable(rt::clip(EVIDENCIJAPRIZNANJA->PRIMIOPRIZNANJE.view()) != "NE");
    w.control(controls.description).setText(std::string(rt::clip(KATPRIZNANJA->OPIS.view())));
}

} // namespace

pattern::FormConfig awardRowForm() {
    const auto controls = std::make_shared<AwardRowWindow>();
    return pattern::FormConfig{
        .name = "UNOSPRIZNANJA",
        .caption = "Unos u evidenciju priznanja",
        .table = &EVIDENCIJAPRIZNANJA,
        .otherTables = {{&DAVATELJI, 1}, {&KATPRIZNANJA, 1}},
        .fields =
            {{.prompt = "Id:", .field = "EV:ID", .picture = "@n_7", .skip = true, .width = 40},
             {.prompt = "Id davatelja:",
              .field = "EV:ID_DAVATELJA",
              .picture = "@n_7",
              .width = 40},
             {.prompt = "Prezime:", .field = "EV:PREZIME", .picture = "@s50", .width = 150},
             {.prompt = "Ime:", .field = "EV:IME", .picture = "@s50", .width = 150},
             {.prompt = "Primio Priznanje",
              .field = "EV:PRIMIOPRIZNANJE",
              .kind = FormFieldKind::Option,
              .choices = {"DA", "NE", "XX"},
              .width = 180,
              .choiceTexts = {"DA", "NE", "XX - nema uvjete"}},
             {.prompt = "Datum primitka:",
              .field = "EV:DATUMPRIMITKA",
              .picture = "@d6.b",
              .width = 60},
             {.prompt = "Napomena:", .field = "EV:NAPOMENA", .picture = "@s221", .width = 200},
             {.prompt = "Kategorija:", .field = "EV:KATEGORIJA", .picture = "@n03", .width = 30}},
        .numberField = "EV:ID",
        .uniqueKeys = {{EV_PRIMARY.index, "ev:PRIMARY"},
                       {EV_KDAVATELJKATEGORIJA.index, "ev:KDavateljKategorija"}},
        .windowRect = {0, 0, 330, 190},
        .addControls =
            [controls](Form& form, rt::ui::Window& w) {
                for (const auto& f : form.config().fields) {
                    // Every field control gets the equate "?" followed by its field name, for
                    // example ?EV:ID_DAVATELJA.
                    w.control(form.controlOf(f.field)).setEquate("?" + f.field);
                }
                const auto donor = w.control(form.controlOf("EV:ID_DAVATELJA")).rect();
                // Each button sits 4 units to the right of its field, at the same top, and is 14
                // by 12; the description starts 22 units to the right of the category field, which
                // leaves a 4-unit gap after that button.
                controls->donorPick =
                    w.button("...").at(donor.x + donor.width + 4, donor.y, 14, 12).id();
                const auto category = w.control(form.controlOf("EV:KATEGORIJA")).rect();
                controls->categoryPick =
                    w.button("...").at(category.x + category.width + 4, category.y, 14, 12).id();
                controls->description =
                    w.string("")
                        .at(category.x + category.width + 22, category.y + 2, 180, 10)
                        .setEquate("?KAT:OPIS")
                        .id();
            },
        .takeEvent =
            [controls](Form& form, const Event& e) {
                auto& w = form.window();
                // On opening, the row's category is read so its description shows at once; a
                // category of 0 or an unknown one leaves a cleared buffer and a blank description.
                if (e.kind == EventKind::OpenWindow) {
                    KATPRIZNANJA.clear();
                    KATPRIZNANJA->ID = EVIDENCIJAPRIZNANJA->KATEGORIJA;
                    if (EVIDENCIJAPRIZNANJA->KATEGORIJA == 0 || !KATPRIZNANJA.get(KAT_KID)) {
                        KATPRIZNANJA.clear();
                    }
                    showState(form, *controls);
                    return false;
                }
                // Entering the surname field fills both names from the donor buffer only while
                // that buffer holds the row's nonzero donor; otherwise the typed names are left
                // alone.
                if (e.kind == EventKind::Selected && e.control == form.controlOf("EV:PREZIME") &&
                    DAVATELJI->ID == EVIDENCIJAPRIZNANJA->ID_DAVATELJA &&
                    EVIDENCIJAPRIZNANJA->ID_DAVATELJA != 0) {
                    copyNames();
                    w.display();
                    return false;
                }
                // From here on, only accepted fields and pressed buttons are handled.
                if (e.kind != EventKind::Accepted) {
                    return false;
                }
                // This branch alone answers true; after either pick, the state and the window are
                // refreshed.
                if (e.control == controls->donorPick || e.control == controls->categoryPick) {
                    if (e.control == controls->donorPick) {
                        lookUpDonor(true);
                    } else {
                        lookUpCategory(true);
                    }
                    showState(form, *controls);
                    w.display();
                    return true;
                }
                if (e.control == form.controlOf("EV:ID_DAVATELJA")) {
                    // An unknown donor with no choice from the list puts the focus back on the
                    // donor field.
                    if (!lookUpDonor(false)) {
                        w.select(e.control);
                        form.window().cycle();
                    }
                    w.display();
                    return false;
                }
                if (e.control == form.controlOf("EV:KATEGORIJA")) {
                    if (!lookUpCategory(false)) {
                        w.select(e.control);
                    }
                    // The description is refreshed even when the lookup failed, so it follows
                    // whatever the category buffer holds.
                    showState(form, *controls);
                    w.display();
                    return false;
                }
                // A change of the received state only re-evaluates whether the date can be
                // entered.
                if (e.control == form.controlOf("EV:PRIMIOPRIZNANJE")) {
                    showState(form, *controls);
                    return false;
                }
                return false;
            },
        .checkBeforeSave =
            [controls](Form& form) {
                // Both lookups run again: the row carries the donor's names as registered.
                if (!lookUpDonor(false)) {
                    form.window().select(form.controlOf("EV:ID_DAVATELJA"));
                    return false;
                }
                if (!lookUpCategory(false)) {
                    form.window().select(form.controlOf("EV:KATEGORIJA"));
                    return false;
                }
                showState(form, *controls);
                return true;
            },
    };
}

} // namespace donations

void UNOSPRIZNANJA() {
    pattern::Form(donations::awardRowForm()).run();
}
