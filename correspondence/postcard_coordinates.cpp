/*
 * Keeps the coordinate sets of the postcard print in KORDINATEDOPISNICA: a list that copies the
 * highlighted set under the next number, and a form that edits one set. On the form, "Report"
 * fills KDO:REPORT with a fixed descriptor. "Font" and "Color" instead build an example line in
 * the local entry LOC:PRIMJER, which is not a field of the record. The lambdas of each
 * configuration share one state object, so the ids stored when the controls are made are those the
 * handler compares. Both entry points keep the file open with a TableUse while their window runs.
 */
#include "correspondence/postcard_coordinates.h"

#include "correspondence/set_number.h"
#include "correspondence/window_text.h"
#include "pattern/browse.h"
#include "pattern/form.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "runtime/ui/binding.h"
#include "runtime/ui/event.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/standard_dialogs.h"
#include "runtime/ui/window.h"
#include "services/datamodel/datamodel_files.h"
#include "services/layouts/table_use.h"

#include <memory>
#include <vector>

namespace correspondence {

using namespace pattern;
using rt::ui::EventKind;

namespace {

// The number of the set added last (the file's record order), 0 when there is none.
std::int32_t lastAddedNumber() {
    // The scan below moves through the buffer, so the record in it is saved first and restored
    // afterwards. copyCoordinateSet adds that restored record as the copy; without the restore it
    // would copy the last set read.
    const KordinatedopisnicaRecord kept = *KORDINATEDOPISNICA;
    std::int32_t last = 0;
    // No key is set, so the scan follows record order and finds the set added last, not the
    // highest ID. If sets were added with IDs 1, 5 and 3, it returns 3 and the copy gets 4.
    KORDINATEDOPISNICA.set();
    while (KORDINATEDOPISNICA.next()) {
        last = KORDINATEDOPISNICA->ID;
    }
    *KORDINATEDOPISNICA = kept;
    return last;
}

// The fields of the form below the buttons, with their prompts.
struct DescriptorField {
    const char* field;
    const char* prompt;
};

// Fourteen descriptor fields, each a text of up to 222 characters. This one table drives both
// setFields and setPlaces, so a row added here gets both a field and a place.
constexpr DescriptorField descriptorFields[] = {
    {"KDO:REPORT", "Report:"},
    {"KDO:PREZIMEIME", "Darivatelj prezime i ime:"},
    {"KDO:ADRESA", "Darivatelj adresa:"},
    {"KDO:MJESTO", "Darivatelj mjesto:"},
    {"KDO:MJESTOODRZAVANJA", "Mjesto održavanja:"},
    {"KDO:DATUM1", "Datum 1:"},
    {"KDO:VRIJEME1", "Vrijeme 1:"},
    {"KDO:DATUM2", "Datum 2:"},
    {"KDO:VRIJEME2", "Vrijeme 2:"},
    {"KDO:DATUM3", "Datum 3:"},
    {"KDO:VRIJEME3", "Vrijeme 3:"},
    {"KDO:DATUM4", "Datum 4:"},
    {"KDO:VRIJEME4", "Vrijeme 4:"},
    {"KDO:NAPOMENA", "Napomena:"},
};

constexpr int promptWidth = 110;
constexpr int firstDescriptorY = 78;
// With 14 fields the rows run from y 78 to 286 (78 + 13 × 16), inside the window's height of 330.
constexpr int descriptorStep = 16;

std::vector<FormField> setFields() {
    std::vector<FormField> fields = {
        {.prompt = "Id:", .field = "KDO:ID", .picture = "@n_14", .skip = true, .width = 60},
        {.prompt = "Opis:", .field = "KDO:OPIS", .picture = "@s35", .width = 160},
        {.prompt = "Pomak - X , Y", .field = "KDO:XPOMAK", .picture = "@n-10.2", .width = 50},
        {.field = "KDO:YPOMAK", .picture = "@n-10.2", .width = 50},
    };
    for (const DescriptorField& d : descriptorFields) {
        fields.push_back(
            {.prompt = cp(d.prompt), .field = d.field, .picture = "@s222", .width = 300});
    }
    return fields;
}

std::vector<FieldPlace> setPlaces() {
    // Id, Opis and the X offset start at x 6. The Y offset sits at x 170 on the X row with no
    // prompt of its own, because "Pomak - X , Y" covers both.
    std::vector<FieldPlace> places = {
        {.field = "KDO:ID", .x = 6, .y = 6, .promptWidth = promptWidth},
        {.field = "KDO:OPIS", .x = 6, .y = 22, .promptWidth = promptWidth},
        {.field = "KDO:XPOMAK", .x = 6, .y = 58, .promptWidth = promptWidth},
        {.field = "KDO:YPOMAK", .x = 170, .y = 58, .promptWidth = 1},
    };
    int y = firstDescriptorY;
    for (const DescriptorField& d : descriptorFields) {
        places.push_back({.field = d.field, .x = 6, .y = y, .promptWidth = promptWidth});
        y += descriptorStep;
    }
    return places;
}

// What the form's own buttons work with while its window lives.
struct SetFormState {
    std::string example; // LOC:PRIMJER
    // Font and colour are kept between presses, and each is passed to its dialog every time.
    rt::ui::FontSpec font{{}, 0, rt::ui::Color{0}, 0};
    rt::ui::Color colour{0};
    int report = 0;
    int all = 0;
    int fontButton = 0;
    int colourButton = 0;
};

struct SetListState {
    int copy = 0;
};

} // namespace

// A fixed starting descriptor; the user adjusts its coordinates and font in KDO:REPORT after it is
// written.
std::string reportTemplate() {
    return " LEFT [1]   AT[1,1,200,80]  TYPEFACE[Times New Roman] FONTSIZE[10] FONTCOLOR[] "
           "FONTSTYLE[700]  COLOR[]";
}

// Times New Roman at size 10, style 700 and no colour gives "TYPEFACE[Times New Roman ]
// FONTSIZE[10] FONTCOL[0] FONTSTYLE[700]". A colour of none is written as 0, and a blank stands
// before the first "]".
std::string fontItems(const rt::ui::FontSpec& font) {
    return "TYPEFACE[" + font.face + " ] FONTSIZE[" + rt::numberText(font.size) + "] FONTCOL[" +
           rt::numberText(font.color.isNone() ? 0 : font.color.value) + "] FONTSTYLE[" +
           rt::numberText(font.style) + "]";
}

std::string copyCoordinateSet() {
    // The copy's number follows the set added last; when another set holds it already, no copy
    // is made (the list shows that set).
    KORDINATEDOPISNICA->ID = lastAddedNumber() + 1;
    if (KORDINATEDOPISNICA.add() || rt::errorCode() == rt::error::CreatesDuplicateKey) {
        return {};
    }
    // Any failure other than a duplicate returns the runtime's error text after the fixed prefix.
    return cp("Kopiranje koordinata nije uspjelo: ") + rt::errorText();
}

BrowseConfig coordinateSetList() {
    auto state = std::make_shared<SetListState>();
    return {
        .caption = "Pregled koordinata ispisa dopisinica",
        .listStatus = "Pregled koordinata ispisa dopisinica",
        .table = &KORDINATEDOPISNICA,
        .tableText = "KordinateDopisnica",
        .columns =
            {{.header = "Id", .field = "KDO:ID", .picture = "@n_14", .width = 50, .align = right},
             {.header = "Opis", .field = "KDO:OPIS", .picture = "@s35", .width = 140},
             {.header = "Report", .field = "KDO:REPORT", .picture = "@s222", .width = 400}},
        .orders = {{.tab = "Id",
                    .key = KDO_KID.index,
                    .locator = LocatorKind::Step,
                    .scrollStops = true}},
        .form = UNOSKORDINATEISPISADOPISNICE,
        .viewButton = false,
        .windowRect = {0, 0, 400, 196},
        .listRect = {4, 20, 392, 110},
        .addControls =
            [state](Browse&, rt::ui::Window& w) {
                // Placed in the list window's top strip, above the list, which starts at y 20.
                state->copy = w.button("Kopiraj koordinate", "?BUTTON6")
                                  .setTip(cp("Kopira označene postavke koordinati na sljedeći "
                                             "redni broj(ID)"))
                                  .at(4, 3, 90, 14)
                                  .id();
            },
        .takeEvent =
            [state](Browse& browse, const rt::ui::Event& e) {
                if (e.kind != EventKind::Accepted || e.control != state->copy) {
                    return false;
                }
                // With no rows there is nothing to copy. getRecord loads the highlighted set into
                // the buffer that copyCoordinateSet adds, and without it no copy is tried.
                if (browse.pageRows() > 0 && browse.getRecord()) {
                    if (const std::string told = copyCoordinateSet(); !told.empty()) {
                        rt::ui::message(told, "Kopiraj koordinate", rt::ui::Icon::Exclamation);
                    }
                }
                // The refresh shows the new set, and focus then goes back to the list.
                browse.forceRefresh();
                browse.window().select(browse.list().id());
                return true;
            },
    };
}

FormConfig coordinateSetForm() {
    auto state = std::make_shared<SetFormState>();
    return {
        .name = "UNOSKORDINATEISPISADOPISNICE",
        .caption = "Unos(promjena koordinata za ispis dopisnica",
        .table = &KORDINATEDOPISNICA,
        .tableText = "KordinateDopisnica",
        .fields = setFields(),
        .places = setPlaces(),
        .numberField = "KDO:ID",
        .numberKey = KDO_KID.index,
        .uniqueKeys = {{KDO_KID.index, "KDO:Kid"}},
        .keepsTypedBlanks = true,
        .windowRect = {0, 0, 430, 330},
        .addControls =
            [state](Form&, rt::ui::Window& w) {
                state->report = w.button("Report", "?BUTTON3").at(6, 40, 40, 14).id();
                state->all = w.button("Sve", "?BUTTON3:2").at(48, 40, 30, 14).id();
                w.entry("@s250", "?LOC:PRIMJER")
                    .use(rt::ui::bind(state->example, "LOC:PRIMJER"))
                    .at(82, 41, 230, 12);
                state->fontButton = w.button("Font", "?BUTTON3:3").at(316, 40, 40, 14).id();
                state->colourButton = w.button("Color", "?BUTTON3:4").at(358, 40, 40, 14).id();
                w.string(cp("Pomicanje cijelog izvještaja")).at(230, 60, 120, 10);
            },
        .takeEvent =
            [state](Form& form, const rt::ui::Event& e) {
                // Only accepts are handled; every other event goes to the form.
                if (e.kind != EventKind::Accepted) {
                    return false;
                }
                rt::ui::Window& w = form.window();
                if (e.control == state->report) {
                    // The update first moves what the user typed in the other fields into the
                    // buffer. Then the template is written and everything is shown again, so no
                    // typing is lost.
                    w.update();
                    KORDINATEDOPISNICA->REPORT = reportTemplate();
                    w.display();
                    return true;
                }
                if (e.control == state->fontButton) {
                    w.update();
                    // Only a confirmed choice rewrites the example; cancelling leaves the old
                    // text.
                    if (rt::ui::fontDialog("Choose Display Font", state->font)) {
                        state->example = fontItems(state->font);
                    }
                    w.display();
                    return true;
                }
                if (e.control == state->colourButton) {
                    w.update();
                    if (rt::ui::colorDialog("Izbor Color", state->colour)) {
                        // A chosen colour with value 255 gives "COLOR[255]"; a colour of none
                        // gives "COLOR[0]".
                        state->example =
                            "COLOR[" +
                            rt::numberText(state->colour.isNone() ? 0 : state->colour.value) + "]";
                    }
                    w.display();
                    return true;
                }
                // "Sve" has no action of its own.
                return e.control == state->all;
            },
        .checkBeforeSave =
            [](Form& form) {
                // The Id must be positive before the set can be saved.
                return setNumberAboveZero(form, "KDO:ID", "Id", KORDINATEDOPISNICA->ID);
            },
    };
}

} // namespace correspondence

void KORDINATEISPISADOPISNICE() {
    // Keeps KORDINATEDOPISNICA open while the list runs.
    shell::TableUse sets(KORDINATEDOPISNICA, 1, shell::TableUse::OpenOnly{});
    pattern::Browse(correspondence::coordinateSetList()).run();
}

void UNOSKORDINATEISPISADOPISNICE() {
    shell::TableUse sets(KORDINATEDOPISNICA, 1, shell::TableUse::OpenOnly{});
    pattern::Form(correspondence::coordinateSetForm()).run();
}
