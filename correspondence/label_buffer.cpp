/*
 * Sets up the list of the labels in ETIKETE and the form of one label as configurations run by
 * pattern::Browse and pattern::Form. In each, the lambdas share one state object through a shared
 * pointer: the lambda that adds controls records their ids, and takeEvent compares events against
 * those ids, so the controls must be added before events arrive. The form fills a label's first
 * three lines from a donor chosen by number or from the pick list.
 */
#include "correspondence/label_buffer.h"

#include "correspondence/window_text.h"
#include "pattern/browse.h"
#include "pattern/form.h"
#include "pattern/pick_list.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "runtime/ui/binding.h"
#include "runtime/ui/event.h"
#include "runtime/ui/feedback.h"
#include "runtime/ui/window.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/desktop/window_catalog.h"
#include "services/layouts/table_use.h"
#include "services/messages/standard_warning.h"

#include <memory>

namespace correspondence {

using namespace pattern;
using rt::ui::EventKind;

namespace {

// Shared by the list's lambdas: count is bound to the count display, and print and sheets hold
// button ids, which stay 0 until addControls runs.
struct LabelBufferState {
    std::int32_t count = 0; // L:BROJNALJEPNICA
    int print = 0;
    int sheets = 0;
};

// "Broj naljepnica:": every record of the file.
void countLabels(Browse& browse, LabelBufferState& state) {
    // QUICKSCAN is on only for the count itself. When the view yields no count, the standard
    // warning shows and the list's window gets a posted close event.
    const rt::ui::WaitCursor wait;
    ETIKETE.send("QUICKSCAN=on");
    const auto n = browse.view().count();
    ETIKETE.send("QUICKSCAN=off");
    if (n) {
        state.count = static_cast<std::int32_t>(*n);
    } else {
        STANDARDWARNING(35, "Etikete");
        browse.window().post(EventKind::CloseWindow);
    }
}

// Ids set in addLeadingControls and compared in takeEvent.
struct LabelFormState {
    int donorEntry = 0;
    int donorButton = 0;
};

void fillAndShow(Form& form) {
    // Writes into the current ETIKETE record the form edits, then redraws so the new lines show.
    fillLabelFromDonor(*ETIKETE);
    form.window().display();
}

} // namespace

void fillLabelFromDonor(EtiketeRecord& label) {
    const std::string name = std::string(rt::clip(DAVATELJI->PREZIME.view())) + " " +
                             std::string(rt::clip(DAVATELJI->IME.view()));
    NASELJA.clear();
    NASELJA->SIFRANASELJA = DAVATELJI->ID_PREBIVALISTA;
    // A settlement id of 0 counts as none and skips the lookup.
    const bool settlement = DAVATELJI->ID_PREBIVALISTA != 0 && NASELJA.get(NAS_PRIMARY);
    label = EtiketeRecord{};
    label.S1 = name;
    label.S2 = rt::clip(DAVATELJI->ADRESA.view());
    // A donor without a settlement of residence gets an empty third line.
    label.S3 = settlement ? std::string(rt::clip(NASELJA->PTT.view())) + ", " +
                                std::string(rt::clip(NASELJA->NAZIVNASELJA.view()))
                          : std::string();
}

BrowseConfig labelBufferList() {
    auto state = std::make_shared<LabelBufferState>();
    return {
        .caption = "Naljepnice",
        .listStatus = "Naljepnice",
        .table = &ETIKETE,
        .otherTables = {{&QXSELECT}, {&DAVATELJI}},
        .tableText = "Etikete",
        .columns = {{.header = "S 1", .field = "ETI:S1", .picture = "@s50", .width = 150},
                    {.header = "S 2", .field = "ETI:S2", .picture = "@s50", .width = 150},
                    {.header = "S 3", .field = "ETI:S3", .picture = "@s50", .width = 150}},
        .orders = {{.tab = "Naljepnice"}},
        .form = DATOTEKAETIKETAUNOS,
        .viewButton = false,
        .windowRect = {0, 0, 460, 216},
        .listRect = {4, 20, 452, 126},
        .addControls =
            [state](Browse& browse, rt::ui::Window& w) {
                // The sheet control is hidden. The count display is bound to state->count, which
                // initialize fills through countLabels.
                w.control(browse.sheet()).hide();
                w.prompt("Broj naljepnica:").at(6, 6, 60, 10);
                w.string("")
                    .setEquate("?L:BROJNALJEPNICA")
                    .setPicture("@n_9")
                    .use(rt::ui::bind(state->count, "L:BROJNALJEPNICA"))
                    .at(68, 6, 50, 10);
                state->print =
                    w.button("Ispis naljepnica", "?IspisNaljepnica").at(4, 196, 80, 14).id();
                state->sheets = w.button(cp("Podešavanje ispisa"), "?PodesavanjeIspisa")
                                    .at(88, 196, 80, 14)
                                    .id();
            },
        .takeEvent =
            [state](Browse& browse, const rt::ui::Event& e) {
                // Only an accepted press of one of the two buttons is taken. Either button opens
                // another window, and the list is refreshed when that window returns. Every other
                // event returns false.
                if (e.kind == EventKind::Accepted &&
                    (e.control == state->print || e.control == state->sheets)) {
                    if (e.control == state->print) {
                        shell::callWindow("ETIKETEARTIKLI1");
                    } else {
                        shell::callWindow("ETIKETEKOORDINATE");
                    }
                    browse.forceRefresh();
                    return true;
                }
                return false;
            },
        .initialize = [state](Browse& browse) { countLabels(browse, *state); },
    };
}

FormConfig labelForm() {
    auto state = std::make_shared<LabelFormState>();
    return {
        .name = "DATOTEKAETIKETAUNOS",
        .caption = "Unos/promjena naljepnice",
        .table = &ETIKETE,
        .otherTables = {{&DAVATELJI}, {&NASELJA}},
        .tableText = "Etikete",
        .fields = {{.prompt = "Polje 1:", .field = "ETI:S1", .picture = "@s50", .width = 200},
                   {.prompt = "Polje 2:", .field = "ETI:S2", .picture = "@s50", .width = 200},
                   {.prompt = "polje 3:", .field = "ETI:S3", .picture = "@s50", .width = 200}},
        .places = {{.field = "ETI:S1", .x = 6, .y = 24}}, // under the donor's line
        .reservation = Reservation::OnSave,
        .windowRect = {0, 0, 290, 110},
        .saveText = "Potvrda",
        .addLeadingControls =
            [state](Form&, rt::ui::Window& w) {
                // Clearing DAVATELJI means the bound entry does not start on whatever donor the
                // buffer held.
                DAVATELJI.clear();
                w.prompt("Davatelji:").at(6, 6, 50, 10);
                state->donorEntry = w.entry("@n_10", "?DA:ID")
                                        .use(rt::ui::bind(DAVATELJI->ID, "DA:ID"))
                                        .at(60, 5, 50, 12)
                                        .id();
                state->donorButton = w.button("...", "?Davatelji").at(114, 4, 14, 14).id();
            },
        .takeEvent =
            [state](Form& form, const rt::ui::Event& e) {
                if (e.kind != EventKind::Accepted) {
                    return false;
                }
                if (e.control == state->donorEntry) {
                    // A zero number does nothing, and a number found by key fills at once. A
                    // number not found opens the donor pick list, and only when nothing is picked
                    // does focus return to the entry.
                    if (DAVATELJI->ID == 0) {
                        return true; // no number: nothing to fill
                    }
                    if (!DAVATELJI.get(DA_PRIMARY) && !pickFrom("DAVATELJI")) {
                        form.window().select(state->donorEntry);
                        return true;
                    }
                    fillAndShow(form);
                    return true;
                }
                if (e.control == state->donorButton) {
                    // Cancelling the pick list leaves the label as it was.
                    if (pickFrom("DAVATELJI")) {
                        fillAndShow(form);
                    }
                    return true;
                }
                return false;
            },
    };
}

} // namespace correspondence

// The TableUse object keeps ETIKETE open until the browse returns and the function's scope ends.
void DATOTEKAETIKETA() {
    // A local file: created empty when missing, opened without the layout upgrade.
    shell::TableUse labels(ETIKETE, 1, shell::TableUse::OpenOnly{});
    pattern::Browse(correspondence::labelBufferList()).run();
}

void DATOTEKAETIKETAUNOS() {
    shell::TableUse labels(ETIKETE, 1, shell::TableUse::OpenOnly{});
    pattern::Form(correspondence::labelForm()).run();
}
