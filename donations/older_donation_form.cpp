/*
 * Builds and runs UNOSEVIDAVANJA, the older entry form for one donation record in EVIDENCIJA. The
 * number fields of donor, settlement, organisation, drive and site each have a "..." pick button.
 * copyAfter fills the record from the row that a lookup of such a field has just read. Saving runs
 * every lookup again, then computes the counter moves from the record as opened against the record
 * as saved, hands both to saveDonation and shows the outcome. A delete skips the form and goes
 * straight to a question and the same save. OlderDonationWindow, shared by the callbacks, holds
 * the request, the opened record and the button-to-field map.
 */
#include "donations/older_donation_form.h"

#include "donations/donation_lookups.h"
#include "donations/donation_save.h"
#include "donations/older_donation_counters.h"
#include "pattern/field_binding.h"
#include "pattern/form.h"
#include "pattern/record_image.h"
#include "pattern/requests.h"
#include "pattern/window_tables.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "runtime/core/thread.h"
#include "runtime/ui/feedback.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/messages/connection_lost.h"
#include "services/messages/standard_warning.h"

#include <map>
#include <memory>

namespace donations {

namespace {

using pattern::FieldPlace;
using pattern::Form;
using pattern::FormFieldKind;
using rt::ui::Event;
using rt::ui::EventKind;
using Kind = DonationSaveResult::Kind;

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

// The config's callbacks share this through a shared_ptr, so it lives as long as they do.
struct OlderDonationWindow {
    int request = 0;
    EvidencijaRecord opened{};        // the record as the form opened it (its mark among the rest)
    std::map<int, std::string> picks; // "..." button -> the field it picks for
};

// POKUPIDAVATELJA: the donor's data into the record; a number without a donor copies nothing.
void copyDonor() {
    DAVATELJI.clear();
    DAVATELJI->ID = EVIDENCIJA->ID_DAVATELJA;
    if (EVIDENCIJA->ID_DAVATELJA == 0 || !DAVATELJI.get(DA_PRIMARY)) {
        return;
    }
    EVIDENCIJA->PREZIME = rt::clip(DAVATELJI->PREZIME.view());
    EVIDENCIJA->IME = rt::clip(DAVATELJI->IME.view());
    EVIDENCIJA->MJESTO = rt::clip(DAVATELJI->MJESTO.view());
    EVIDENCIJA->ADRESA = rt::clip(DAVATELJI->ADRESA.view());
    EVIDENCIJA->DATUMR = DAVATELJI->DATUMR;
    EVIDENCIJA->KRVNAGRUPA = DAVATELJI->KRVNAGRUPA.view();
    EVIDENCIJA->SPOL = DAVATELJI->SPOL.view();
    // The donor's residence number becomes the record's settlement number.
    EVIDENCIJA->SIFRAMJESTA = DAVATELJI->ID_PREBIVALISTA;
    EVIDENCIJA->IDORG = DAVATELJI->ID_ORGANIZACIJE;
    EVIDENCIJA->ORGANIZACIJA = DAVATELJI->NAZIVORGANIZACIJE.view();
}

// POKUPIAKCIJU: the first day and the site of the drive just read; a blank mark becomes "NE".
void copyDrive() {
    EVIDENCIJA->DATUM = AKCIJE->DATUM;
    EVIDENCIJA->ID_DAVALISTA = AKCIJE->ID_DAVALISTA;
    EVIDENCIJA->NAZIVDAVALISTA = rt::clip(AKCIJE->OPIS_DAVALISTA.view());
    if (rt::clip(EVIDENCIJA->PRISTUPODBIJEN.view()).empty()) {
        EVIDENCIJA->PRISTUPODBIJEN = "NE";
    }
}

// What a lookup copies once its row is read (nothing for a number of 0).
void copyAfter(std::string_view field) {
    // Each branch expects the lookup of that field to have just read its row into the master
    // buffer. A number of 0, or a field not listed here, copies nothing.
    if (field == "EVI:ID_DAVATELJA") {
        copyDonor();
    } else if (field == "EVI:SIFRAMJESTA" && EVIDENCIJA->SIFRAMJESTA != 0) {
        EVIDENCIJA->MJESTO = rt::clip(NASELJA->NAZIVNASELJA.view());
    } else if (field == "EVI:IDORG" && EVIDENCIJA->IDORG != 0) {
        EVIDENCIJA->ORGANIZACIJA = ORGANIZACIJE->NAZIV.view();
    } else if (field == "EVI:ID_AKCIJE" && EVIDENCIJA->ID_AKCIJE != 0) {
        copyDrive();
    } else if (field == "EVI:ID_DAVALISTA" && EVIDENCIJA->ID_DAVALISTA != 0) {
        EVIDENCIJA->NAZIVDAVALISTA = rt::clip(DAVALISTA->NAZIV.view());
        EVIDENCIJA->ADRESADAVALISTA = rt::clip(DAVALISTA->ADRESA.view());
    }
}

// A lookup that fails copies nothing and returns false, which stops confirm.
bool lookUp(Form& form, const Lookup& lookup) {
    if (!runLookup(form, lookup)) {
        return false;
    }
    copyAfter(lookup.field);
    return true;
}

// The "..." of a lookup field: its pick list at once; the row takes a number only when one
// was chosen.
void pickFor(Form& form, std::string_view field) {
    for (const auto& lookup : lookups()) {
        if (lookup.field != field) {
            continue;
        }
        // The record as typed is kept across the pick list and restored, so only the chosen number
        // and what its row copies change it.
        const auto typed = EVIDENCIJA.record();
        const bool chosen = lookup.pick();
        // The picked number is read before the restore.
        const std::int32_t number = chosen ? lookup.picked() : 0;
        EVIDENCIJA.record() = typed;
        if (chosen) {
            lookup.value() = number;
            lookup.read();
            copyAfter(field);
        }
        form.window().display();
    }
}

// Saved shows nothing. Every other outcome shows its message, and all but NegativeCount then put
// the cursor back on the first field when a form is given.
void showOutcome(Form* form, const DonationSaveResult& result) {
    switch (result.kind) {
    case Kind::Saved:
        return;
    case Kind::NegativeCount:
        rt::ui::message(
            cp("Broj davanja je manji od 0.|Molim, provjerite davatelja pa pokušajte ponovno!"));
        return;
    case Kind::KeyClash:
    case Kind::AlreadyAtDrive: // not checked by this form's save
        STANDARDWARNING(24, "evi:KKontrola");
        break;
    case Kind::Changed:
        STANDARDWARNING(38);
        break;
    case Kind::Failed: {
        const std::string notDone =
            cp("Davanje nije upisano; davatelj i davanje ostaju kakvi su bili.");
        // The connection-lost message is tried first. The general message with the error follows
        // only when there is no failure detail or that message was not shown.
        if (!result.failure || !services::toldConnectionLost(notDone, *result.failure)) {
            rt::ui::message(notDone + "|" + result.error, {}, rt::ui::Icon::Exclamation);
        }
        break;
    }
    }
    if (form != nullptr) {
        form->selectFirstField();
    }
}

void confirm(Form& form, OlderDonationWindow& state) {
    // A record opened for viewing is never saved.
    if (state.request == pattern::viewRecord) {
        return;
    }
    // Any field that fails validation stops the save with an error beep.
    if (form.window().validateAll() != 0) {
        rt::ui::beep(rt::ui::sound::error);
        return;
    }
    // Every lookup again, with its copy: the record carries the donor's, drive's and site's
    // data as they are registered.
    for (const auto& lookup : lookups()) {
        // Every lookup runs again with its copy, and the first one that fails stops the save.
        if (!lookUp(form, lookup)) {
            return;
        }
    }
    form.window().display();
    const auto request =
        state.request == pattern::insertRecord ? DonationRequest::Insert : DonationRequest::Change;
    form.history() = pattern::takeImage(EVIDENCIJA);
    DonationSaveResult result;
    {
        // The wait cursor covers only the save.
        const rt::ui::WaitCursor wait;
        // The moves compare the record as the form opened it with the record now in the buffer.
        result =
            saveDonation(request, state.opened,
                         olderFormCounterMoves(request, state.opened, EVIDENCIJA.record()), false);
    }
    showOutcome(&form, result);
    // A saved record completes the request and a negative count cancels it. Any other outcome
    // keeps the form open for correction.
    if (result.kind == Kind::Saved) {
        form.finishWith(pattern::requestCompleted);
    } else if (result.kind == Kind::NegativeCount) {
        form.finishWith(pattern::requestCancelled);
    }
}

// A delete: the question, then the record and the donor's counter in one transaction.
void deleteRecord() {
    // The tables the delete needs are opened here and held by `uses` for the rest of the function.
    const auto uses = pattern::openWindowTables(
        EVIDENCIJA, 1,
        {{&DAVATELJI, 1}, {&EVIDENCIJAPRIZNANJA, 1}, {&KATPRIZNANJA, 1}, {&QXSELECT, 1}});
    // The response starts as cancelled, so every way out except a successful save reports
    // cancelled.
    rt::GLOBALRESPONSE = pattern::requestCancelled;
    // Only the answer 1 to the question goes on to the delete.
    if (STANDARDWARNING(32) != 1) {
        return;
    }
    const EvidencijaRecord before = EVIDENCIJA.record();
    // The record is passed as both before and after, since a delete's moves read only the before
    // record.
    const auto result =
        saveDonation(DonationRequest::Delete, before,
                     olderFormCounterMoves(DonationRequest::Delete, before, before), false);
    showOutcome(nullptr, result);
    if (result.kind == Kind::Saved) {
        rt::GLOBALRESPONSE = pattern::requestCompleted;
    } else {
        // After a failure the buffer gets back the record as it was before the save.
        EVIDENCIJA.record() = before;
    }
}

} // namespace

pattern::FormConfig olderDonationForm(int request) {
    const auto at = [](std::string field, int x, int y, int prompt = 76, int height = 0) {
        return FieldPlace{std::move(field), x, y, prompt, height};
    };
    const auto state = std::make_shared<OlderDonationWindow>();
    state->request = request;
    // This is the buffer as the caller left it, taken before the form primes it. A change's
    // counter moves compare against it.
    state->opened = EVIDENCIJA.record();
    const auto entry = [](std::string prompt, const char* field, const char* picture, int width,
                          bool skip = false) {
        return pattern::FormField{.prompt = std::move(prompt),
                                  .field = field,
                                  .picture = picture,
                                  .skip = skip,
                                  .width = width};
    };
    return pattern::FormConfig{
        .name = "UNOSEVIDAVANJA",
        .caption = "Unos podataka u datoteku: evidencija",
        .table = &EVIDENCIJA,
        .otherTables = {{&AKCIJE, 1},
                        {&DAVALISTA, 1},
                        {&DAVATELJI, 1},
                        {&NASELJA, 0},
                        {&ORGANIZACIJE, 1},
                        {&EVIDENCIJAPRIZNANJA, 1},
                        {&KATPRIZNANJA, 1},
                        {&QXSELECT, 1}},
        .tableText = "evidencija",
        .fields =
            {entry("Id:", "EVI:ID", "@n_7b", 40, true),
             entry("Id davatelja:", "EVI:ID_DAVATELJA", "@n_7", 40),
             entry("Prezime:", "EVI:PREZIME", "@s100", 120),
             entry("Ime:", "EVI:IME", "@s100", 120),
             entry("Mjesto:", "EVI:SIFRAMJESTA", "@n_7", 40),
             entry("", "EVI:MJESTO", "@s100", 120),
             {.prompt = cp("Datum Rođenja:"),
              .field = "EVI:DATUMR",
              .picture = "@d6.b",
              .width = 50,
              .dates = rt::DateBound::UpToToday},
             {.prompt = "Krvna grupa:",
              .field = "EVI:KRVNAGRUPA",
              .picture = "@s3",
              .kind = FormFieldKind::DropList,
              .choices = {"A+", "B+", "AB+", "0+", "A-", "B-", "AB-", "0-"},
              .width = 40},
             entry("Spol:", "EVI:SPOL", "@s1", 14),
             entry("Id organizacije:", "EVI:IDORG", "@n_7", 40),
             entry("Organizacija:", "EVI:ORGANIZACIJA", "@s100", 200),
             entry("Id Akcije:", "EVI:ID_AKCIJE", "@n_7", 40),
             {.prompt = "Datum:",
              .field = "EVI:DATUM",
              .picture = "@d06.b",
              .width = 50,
              .dates = rt::DateBound::Required},
             entry(cp("ID davališta:"), "EVI:ID_DAVALISTA", "@n_7", 40),
             entry(cp("Naziv davališta:"), "EVI:NAZIVDAVALISTA", "@s100", 120),
             {.prompt = "Pristup odbijen",
              .field = "EVI:PRISTUPODBIJEN",
              .kind = FormFieldKind::Option,
              .choices = {"DA", "NE"},
              .width = 96},
             entry("Razlog odbijanja:", "EVI:RAZLOG", "@s100", 150),
             entry("Za broj davanja:", "EVI:BRDAVANJA", "@n3", 30),
             {.prompt = "Opis:", .field = "EVI:OPIS", .kind = FormFieldKind::Text, .width = 328},
             {.prompt = "Napomena:",
              .field = "EVI:NAPOMENA",
              .kind = FormFieldKind::Text,
              .width = 328}},
        .places = {at("EVI:ID", 10, 18),
                   at("EVI:ID_DAVATELJA", 10, 34),
                   at("EVI:PREZIME", 10, 50),
                   at("EVI:IME", 230, 50, 30),
                   at("EVI:SIFRAMJESTA", 10, 66),
                   at("EVI:MJESTO", 150, 66, 4),
                   at("EVI:DATUMR", 10, 82),
                   at("EVI:KRVNAGRUPA", 150, 82, 52),
                   at("EVI:SPOL", 262, 82, 26),
                   at("EVI:IDORG", 10, 98),
                   at("EVI:ORGANIZACIJA", 150, 98, 56),
                   at("EVI:ID_AKCIJE", 10, 140),
                   at("EVI:DATUM", 10, 156),
                   at("EVI:ID_DAVALISTA", 10, 172),
                   at("EVI:NAZIVDAVALISTA", 150, 172, 62),
                   at("EVI:PRISTUPODBIJEN", 10, 188),
                   at("EVI:RAZLOG", 200, 199, 66),
                   at("EVI:BRDAVANJA", 10, 220),
                   at("EVI:OPIS", 10, 236, 76, 22),
                   at("EVI:NAPOMENA", 10, 262, 76, 22)},
        .numberField = "EVI:ID",
        .numberKey = EVI_PRIMARY.index,
        .reservation = pattern::Reservation::OnSave,
        .windowRect = {0, 0, 430, 316},
        .saveText = "&Potvrda",
        .addControls =
            [state](Form& form, rt::ui::Window& w) {
                // Each field's control gets the equate "?" followed by its field name.
                for (const auto& f : form.config().fields) {
                    w.control(form.controlOf(f.field)).setEquate("?" + f.field);
                }
                w.string("(M/Z)").at(306, 84, 24, 10);
                // A "..." button sits 4 pixels right of each lookup field and one pixel higher.
                // Its id maps to the field, so takeEvent can find the pick.
                for (const char* field : {"EVI:ID_DAVATELJA", "EVI:SIFRAMJESTA", "EVI:IDORG",
                                          "EVI:ID_AKCIJE", "EVI:ID_DAVALISTA"}) {
                    const auto rect = w.control(form.controlOf(field)).rect();
                    state->picks[w.button("...", std::string("?Odabir:") + field)
                                     .at(rect.x + rect.width + 4, rect.y - 1, 16, 14)
                                     .id()] = field;
                }
                // The label right of the drive field is bound to AKC:OPIS in the AKCIJE buffer, so
                // it shows the description of the drive last read.
                const auto drive = w.control(form.controlOf("EVI:ID_AKCIJE")).rect();
                w.string("")
                    .at(drive.x + drive.width + 24, drive.y + 2, 250, 10)
                    .use(pattern::fieldBinding(akcijeDeclaration().field("AKC:OPIS"),
                                               AKCIJE.recordBytes()));
            },
        .addLeadingControls =
            [](Form&, rt::ui::Window& w) {
                // The two group boxes are added before the field controls.
                w.group("Podaci o darivatelju").at(4, 4, 422, 114);
                w.group("Podaci o davanju").at(4, 124, 422, 166);
            },
        .takeEvent =
            [state](Form& form, const Event& e) {
                auto& w = form.window();
                // Selecting the surname or the site name fills them again from the master buffer,
                // but only while that buffer still holds the record's donor or site. Returning
                // false leaves the event unhandled here.
                if (e.kind == EventKind::Selected) {
                    if (e.control == form.controlOf("EVI:PREZIME") &&
                        DAVATELJI->ID == EVIDENCIJA->ID_DAVATELJA &&
                        EVIDENCIJA->ID_DAVATELJA != 0) {
                        EVIDENCIJA->PREZIME = rt::clip(DAVATELJI->PREZIME.view());
                        EVIDENCIJA->IME = rt::clip(DAVATELJI->IME.view());
                        w.display();
                    } else if (e.control == form.controlOf("EVI:NAZIVDAVALISTA") &&
                               DAVALISTA->ID == EVIDENCIJA->ID_DAVALISTA &&
                               EVIDENCIJA->ID_DAVALISTA != 0) {
                        EVIDENCIJA->NAZIVDAVALISTA = rt::clip(DAVALISTA->NAZIV.view());
                        EVIDENCIJA->ADRESADAVALISTA = rt::clip(DAVALISTA->ADRESA.view());
                        w.display();
                    }
                    return false;
                }
                // Apart from selection, only accepted controls are handled.
                if (e.kind != EventKind::Accepted) {
                    return false;
                }
                if (e.control == form.saveButton()) {
                    confirm(form, *state);
                    return true;
                }
                if (const auto pick = state->picks.find(e.control); pick != state->picks.end()) {
                    // In view mode the pick buttons do nothing, but they still consume the event.
                    if (state->request != pattern::viewRecord) {
                        pickFor(form, pick->second);
                    }
                    return true;
                }
                // Accepting a lookup field reads its row and copies its data. The lookup's result
                // is not used here.
                for (const auto& lookup : lookups()) {
                    if (e.control == form.controlOf(lookup.field)) {
                        lookUp(form, lookup);
                        w.display();
                        return true;
                    }
                }
                return false;
            },
        .primed =
            [](Form&) {
                // A new record shows no number: the save gives it the next free one, which
                // is then the number it was saved under.
                EVIDENCIJA->ID = 0;
                // A record opened with a donor number is filled from that donor.
                copyDonor();
            },
    };
}

// The request is read from GLOBALREQUEST. A delete clears it to 0 and runs without the form, and
// any other request opens the form.
void runOlderDonationForm() {
    const int request = rt::GLOBALREQUEST;
    if (request == pattern::deleteRecord) {
        rt::GLOBALREQUEST = 0;
        deleteRecord();
        return;
    }
    pattern::Form(olderDonationForm(request)).run();
}

} // namespace donations

// The entry point under the procedure name, handing over to runOlderDonationForm.
void UNOSEVIDAVANJA() {
    donations::runOlderDonationForm();
}
