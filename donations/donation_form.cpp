/*
 * Builds and runs the donation form on top of pattern::Form. donationForm fills a FormConfig whose
 * hooks share one DonationWindow through a shared pointer; it holds the request, the search text,
 * the row as it was opened and the ids of the extra controls. primed clears the number and copies
 * donor and drive into the row. takeEvent sends the date field and the search button to the donor
 * search, the "..." button to the drive pick list, the lookup fields to runLookup and the save
 * button to save. save validates, resolves the lookups, runs the checks and hands the row to
 * saveDonation, then acts on the kind of result.
 */
#include "donations/donation_form.h"

#include "donations/blood_drives.h"
#include "donations/donation_lookups.h"
#include "donations/donation_save.h"
#include "pattern/field_binding.h"
#include "pattern/form.h"
#include "pattern/pick_list.h"
#include "pattern/record_image.h"
#include "pattern/requests.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "runtime/core/thread.h"
#include "runtime/data/connection_failure.h"
#include "runtime/ui/feedback.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/donor_rules/donor_counters.h"
#include "services/donor_rules/donor_search.h"
#include "services/donor_rules/vrati.h"
#include "services/messages/connection_lost.h"
#include "services/messages/standard_warning.h"

#include <memory>
#include <optional>

namespace donations {

namespace {

using pattern::FieldPlace;
using pattern::Form;
using pattern::FormFieldKind;
using pattern::pickFrom;
using rt::ui::Event;
using rt::ui::EventKind;

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

// What one run of the form keeps besides the row.
struct DonationWindow {
    // UNOSEVIDAVANJA2 runs a delete with the global request set to view, so this field is the only
    // place that still tells a delete apart from a view.
    int request = 0;           // the caller's request (a delete runs the window as a view)
    rt::String<20> search;     // LOC:TRAZILICA
    // Taken when the config is built, before the form runs. save hands it to saveDonation, and a
    // delete that ends in NegativeCount copies it back into the buffer.
    EvidencijaRecord opened{}; // the row as the form opened it
    // Control ids filled in by addLeadingControls and addControls; they stay 0 until the window is
    // built.
    int searchEntry = 0;
    int searchButton = 0;
    int drivePick = 0;
    // "Za broj davanja" as proposed from the donor's counts when the donor was taken (insert).
    std::optional<std::uint16_t> proposedOrdinal;
};

bool deleting(const DonationWindow& state) {
    return state.request == pattern::deleteRecord;
}

// POKUPIDAVATELJA: the donor's data into the row. A donor number without a row leaves the
// row as it is.
void copyDonor(DonationWindow& state) {
    // The key is set on a cleared buffer. A zero donor number skips the read, so both a zero and
    // an unknown number leave every field of the row unchanged.
    DAVATELJI.clear();
    DAVATELJI->ID = EVIDENCIJA->ID_DAVATELJA;
    if (EVIDENCIJA->ID_DAVATELJA == 0 || !DAVATELJI.get(DA_PRIMARY)) {
        return;
    }
    EVIDENCIJA->PREZIME = DAVATELJI->PREZIME.view();
    EVIDENCIJA->IME = DAVATELJI->IME.view();
    EVIDENCIJA->MJESTO = DAVATELJI->MJESTO.view();
    EVIDENCIJA->ADRESA = DAVATELJI->ADRESA.view();
    EVIDENCIJA->DATUMR = DAVATELJI->DATUMR;
    EVIDENCIJA->KRVNAGRUPA = DAVATELJI->KRVNAGRUPA.view();
    EVIDENCIJA->SPOL = DAVATELJI->SPOL.view();
    EVIDENCIJA->SIFRAMJESTA = DAVATELJI->ID_PREBIVALISTA;
    EVIDENCIJA->IDORG = DAVATELJI->ID_ORGANIZACIJE;
    EVIDENCIJA->ORGANIZACIJA = DAVATELJI->NAZIVORGANIZACIJE.view();
    // Only an insert proposes the ordinal: the donor's two counts plus 1, so 12 and 3 give 16. A
    // change keeps the ordinal it already has, and the sum is cut to 16 bits.
    if (state.request == pattern::insertRecord) {
        EVIDENCIJA->BRDAVANJA =
            static_cast<std::uint16_t>(DAVATELJI->BROJDAVANJA + DAVATELJI->BROJDARIVANJADO + 1);
        state.proposedOrdinal = EVIDENCIJA->BRDAVANJA;
    }
}

// POKUPIAKCIJU: the date and site of the drive in the AKCIJE record buffer into the row.
void copyDrive() {
    // Reads only the buffer, so it depends on AKCIJE holding the drive, as the caller sets up for
    // an insert or as pickDrive leaves it.
    EVIDENCIJA->DATUM = AKCIJE->DATUM;
    EVIDENCIJA->ID_DAVALISTA = AKCIJE->ID_DAVALISTA;
    EVIDENCIJA->NAZIVDAVALISTA = AKCIJE->OPIS_DAVALISTA.view();
    // Only a blank refusal field becomes "NE"; an existing "DA" is kept.
    if (rt::clip(EVIDENCIJA->PRISTUPODBIJEN.view()).empty()) {
        EVIDENCIJA->PRISTUPODBIJEN = "NE";
    }
}

// "Razlog odbijanja:" is open only for a refused donation.
void applyRefusal(Form& form) {
    // Any value other than "NE" counts as refused. Switching back to "NE" erases a reason that was
    // already typed.
    const bool refused = rt::clip(EVIDENCIJA->PRISTUPODBIJEN.view()) != "NE";
    if (!refused) {
        EVIDENCIJA->RAZLOG = "";
    }
    form.window().control(form.controlOf("EVI:RAZLOG")).enable(refused);
}

// The donor search started from the date field or the search button.
void searchDonor(Form& form, DonationWindow& state) {
    // The drive is copied before the search, so even a search that finds nobody leaves the drive's
    // date and site in the row.
    copyDrive();
    // A number below 1 means no donor was found; focus then goes back to the search text for
    // another try.
    EVIDENCIJA->ID_DAVATELJA = shell::searchDonor(rt::trim(state.search.view()));
    if (EVIDENCIJA->ID_DAVATELJA >= 1) {
        copyDonor(state);
        form.window().display();
        form.window().select(form.controlOf("EVI:DATUM"));
    } else {
        form.window().display();
        form.window().select(state.searchEntry);
    }
}

// The checks of the confirm button; false after the first message... and the following ones,
// as each failing check shows its own.
bool checksPass(Form& form, const DonationWindow& state) {
    // Every check runs, so one press can show several messages; pass only records whether any of
    // them failed.
    bool pass = true;
    const auto fail = [&](std::string_view text, std::string_view caption = {}) {
        rt::ui::message(cp(text), cp(caption), rt::ui::Icon::Exclamation);
        form.window().select(state.searchEntry);
        pass = false;
    };
    if (state.request == pattern::insertRecord) {
        // Only an insert asks the server whether this donor already has a donation at this drive.
        // The statement is built from the two integer numbers.
        const std::string statement = "select count(*) from evidencija where id_davatelja=" +
                                      std::to_string(EVIDENCIJA->ID_DAVATELJA) +
                                      " and id_akcije=" + std::to_string(EVIDENCIJA->ID_AKCIJE);
        const std::string count = VRATI(statement);
        // On a lost connection the checks stop here with false, before the field checks and
        // without a message of their own.
        if (rt::data::connectionFailed()) {
            return false; // told once; the checks wait for the server
        }
        // The count comes back as text; any count other than 0 fails the check.
        if (rt::valInteger(count) != 0) {
            fail("Davatelj je već upisan u evidenciju za odabranu akciju!");
        }
    }
    const std::string_view sex = rt::clip(EVIDENCIJA->SPOL.view());
    if (sex != "Z" && sex != "M") {
        fail("Spol mora biti M ili Z");
    }
    if (EVIDENCIJA->ID_DAVATELJA == 0) {
        fail("Molim, odaberite davatelja!", "Upozorenje");
    }
    if (EVIDENCIJA->ID_AKCIJE == 0 || EVIDENCIJA->ID_DAVALISTA == 0) {
        fail("Molim, odaberite davalište i akciju!", "Upozorenje");
    }
    return pass;
}

void save(Form& form, DonationWindow& state) {
    // In a view the button does nothing.
    if (state.request == pattern::viewRecord) {
        return;
    }
    DonationRequest request = DonationRequest::Delete;
    if (!deleting(state)) {
        // Only insert and change are validated. A non-zero result from validateAll means a field
        // failed, and a beep is the only signal.
        if (form.window().validateAll() != 0) {
            rt::ui::beep(rt::ui::sound::error);
            return;
        }
        // Each lookup number must be 0 or name a row. A pick list that is given up stops the save,
        // with focus on that field.
        for (const auto& lookup : lookups()) {
            if (!runLookup(form, lookup)) {
                return;
            }
        }
        request = state.request == pattern::insertRecord ? DonationRequest::Insert
                                                         : DonationRequest::Change;
    }
    // A delete checks none of the fields: an old row with a blank sex or no site goes too.
    if (!deleting(state) && !checksPass(form, state)) {
        return;
    }
    if (!deleting(state)) {
        // The history gets the row as it stands just before the save, for insert and change only.
        form.history() = pattern::takeImage(EVIDENCIJA);
    }
    DonationSaveResult result;
    {
        // The wait cursor lasts only for this block, so it is gone before any result message
        // appears.
        const rt::ui::WaitCursor wait;
        result = saveDonation(request, state.opened, state.proposedOrdinal);
    }
    using Kind = DonationSaveResult::Kind;
    switch (result.kind) {
    case Kind::Saved:
        // The thread's DAVATELJI buffer holds the donor of the donation.
        DAVATELJI.clear();
        DAVATELJI->ID = EVIDENCIJA->ID_DAVATELJA;
        DAVATELJI.get(DA_PRIMARY);
        form.finishWith(pattern::requestCompleted);
        return;
    case Kind::NegativeCount:
        rt::ui::message(
            cp("Broj davanja je manji od 0.|Molim, provjerite davatelja pa pokušajte ponovno!"));
        // Only a delete restores the opened row; an insert or change keeps what was typed, and the
        // form closes with 2 either way.
        if (deleting(state)) {
            EVIDENCIJA.record() = state.opened;
        }
        form.finishWith(pattern::requestCancelled);
        return;
    case Kind::AlreadyAtDrive:
        rt::ui::message(cp("Davatelj je već upisan u evidenciju za odabranu akciju!"), {},
                        rt::ui::Icon::Exclamation);
        // The form stays open with focus on the search text, so another donor can be searched and
        // saved.
        form.window().select(state.searchEntry);
        return;
    case Kind::KeyClash:
        STANDARDWARNING(24, "evi:KKontrola");
        form.selectFirstField();
        return;
    case Kind::Changed:
        STANDARDWARNING(38);
        form.selectFirstField();
        return;
    case Kind::Failed: {
        const std::string notDone =
            cp("Davanje nije upisano; davatelj, njegova priznanja i davanje ostaju kakvi su bili.");
        // When the result carries failure details, toldConnectionLost gets the first chance to
        // report them; otherwise the generic text is shown together with the error.
        if (!result.failure || !services::toldConnectionLost(notDone, *result.failure)) {
            rt::ui::message(notDone + "|" + result.error, {}, rt::ui::Icon::Exclamation);
        }
        form.selectFirstField();
        return;
    }
    }
}

} // namespace

pattern::FormConfig donationForm(int request) {
    pattern::FormConfig c;
    c.name = "UNOSEVIDAVANJA2";
    c.caption = "Unos podataka u evidenciju davanja";
    c.table = &EVIDENCIJA;
    c.tableText = "evidencija";
    c.otherTables = {{&AKCIJE, 1},       {&DAVALISTA, 1},    {&DAVATELJI, 1},
                     {&NASELJA, 0},      {&ORGANIZACIJE, 1}, {&EVIDENCIJAPRIZNANJA, 1},
                     {&KATPRIZNANJA, 1}, {&QXSELECT, 1}};
    // A place takes the prompt width 76 and height 0 unless they are given, as the two text fields
    // and the fields with short prompts do.
    const auto at = [](std::string field, int x, int y, int prompt = 76, int height = 0) {
        return FieldPlace{std::move(field), x, y, prompt, height};
    };
    c.fields = {
        {"Id davatelja:", "EVI:ID_DAVATELJA", "@n_7", FormFieldKind::Entry, {}, false, 40},
        {"Prezime:", "EVI:PREZIME", "@s100", FormFieldKind::Entry, {}, true, 120},
        {"Ime:", "EVI:IME", "@s100", FormFieldKind::Entry, {}, true, 130},
        {"Mjesto:", "EVI:SIFRAMJESTA", "@n_7", FormFieldKind::Entry, {}, true, 40},
        {"", "EVI:MJESTO", "@s100", FormFieldKind::Entry, {}, true, 120},
        {cp("Datum Rođenja:"), "EVI:DATUMR", "@d6.", FormFieldKind::Entry, {}, true, 50},
        {"Krvna grupa:",
         "EVI:KRVNAGRUPA",
         "@s3",
         FormFieldKind::DropList,
         {"A+", "B+", "AB+", "0+", "A-", "B-", "AB-", "0-", "XX"},
         false,
         40},
        {"Spol:", "EVI:SPOL", "@s1", FormFieldKind::Entry, {}, true, 14},
        {"Id organizacije:", "EVI:IDORG", "@n_7", FormFieldKind::Entry, {}, true, 40},
        {"Organizacija:", "EVI:ORGANIZACIJA", "@s100", FormFieldKind::Entry, {}, true, 220},
        {"Id:", "EVI:ID", "@n_7b", FormFieldKind::Entry, {}, true, 40},
        {"Id Akcije:", "EVI:ID_AKCIJE", "@n_7", FormFieldKind::Entry, {}, true, 40},
        {.prompt = "Datum:",
         .field = "EVI:DATUM",
         .picture = "@d06.",
         .width = 50,
         .dates = rt::DateBound::Required},
        {cp("ID davališta:"), "EVI:ID_DAVALISTA", "@n_7", FormFieldKind::Entry, {}, true, 40},
        {cp("Naziv davališta:"),
         "EVI:NAZIVDAVALISTA",
         "@s100",
         FormFieldKind::Entry,
         {},
         true,
         106},
        {"Pristup odbijen",
         "EVI:PRISTUPODBIJEN",
         "",
         FormFieldKind::Option,
         {"DA", "NE"},
         false,
         96},
        {"Razlog odbijanja:", "EVI:RAZLOG", "@s100", FormFieldKind::Entry, {}, false, 150},
        {"Za broj davanja:", "EVI:BRDAVANJA", "@n5", FormFieldKind::Entry, {}, false, 30},
        {"Opis:", "EVI:OPIS", "", FormFieldKind::Text, {}, false, 328},
        {"Napomena:", "EVI:NAPOMENA", "", FormFieldKind::Text, {}, false, 328},
    };
    c.places = {
        at("EVI:ID_DAVATELJA", 10, 34),
        at("EVI:PREZIME", 10, 50),
        at("EVI:IME", 230, 50, 30),
        at("EVI:SIFRAMJESTA", 10, 66),
        at("EVI:MJESTO", 132, 66, 4),
        at("EVI:DATUMR", 10, 82),
        at("EVI:KRVNAGRUPA", 150, 82, 52),
        at("EVI:SPOL", 262, 82, 26),
        at("EVI:IDORG", 10, 98),
        at("EVI:ORGANIZACIJA", 136, 98, 56),
        at("EVI:ID", 10, 140),
        at("EVI:ID_AKCIJE", 10, 156),
        at("EVI:DATUM", 10, 172),
        at("EVI:ID_DAVALISTA", 150, 172, 54),
        at("EVI:NAZIVDAVALISTA", 252, 172, 62),
        at("EVI:PRISTUPODBIJEN", 10, 188),
        at("EVI:RAZLOG", 200, 199, 66),
        at("EVI:BRDAVANJA", 10, 220),
        at("EVI:OPIS", 10, 236, 76, 22),
        at("EVI:NAPOMENA", 10, 262, 76, 22),
    };
    c.numberField = "EVI:ID";
    c.numberKey = EVI_PRIMARY.index;
    c.reservation = pattern::Reservation::OnSave;
    c.windowRect = {0, 0, 430, 316};
    c.saveText = "&Potvrda";

    // All hooks hold this one state, so the search text and the control ids set while the window
    // is built are the same ones the event hook reads later.
    const auto state = std::make_shared<DonationWindow>();
    state->request = request;
    state->opened = EVIDENCIJA.record();

    c.primed = [state](Form&) {
        // A new donation shows no number: the save gives it the next free one, which is then
        // the number it was saved under, whatever other workstations save meanwhile.
        EVIDENCIJA->ID = 0;
        // The donor goes in before the drive, and this happens for every request; only an insert
        // also gets a proposed ordinal from it.
        copyDonor(*state);
        copyDrive();
    };
    c.addLeadingControls = [state](Form&, rt::ui::Window& w) {
        w.group("Podaci o darivatelju").at(4, 4, 422, 114);
        w.group("Podaci o davanju").at(4, 124, 422, 166);
        w.prompt(cp("Tražilica davatelja:")).at(10, 18, 72, 10);
        // The search entry is bound to LOC:TRAZILICA, and its id is kept so that failed checks and
        // searches can put the focus back on it.
        state->searchEntry = w.entry("@s20", "?LOC:TRAZILICA")
                                 .at(84, 16, 100, 12)
                                 .use(rt::ui::bind(state->search, "LOC:TRAZILICA"))
                                 .id();
        state->searchButton = w.button("", "?Trazi")
                                  .setIcon("IZBORNIK.png")
                                  .setTip(cp("Traži davatelja"))
                                  .at(188, 15, 16, 14)
                                  .id();
        w.string(cp("Pretražuje se prezime, ime i oib")).at(210, 18, 200, 10);
    };
    c.addControls = [state](Form& form, rt::ui::Window& w) {
        for (const auto& f : form.config().fields) {
            // Each field's control gets the equate "?" plus its field name, e.g. "?EVI:DATUM".
            w.control(form.controlOf(f.field)).setEquate("?" + f.field);
        }
        w.string("(M/Z)").at(306, 84, 24, 10);
        // The drive button sits by EVI:ID_AKCIJE. The string after it shows AKC:OPIS straight from
        // the AKCIJE buffer bytes, so it follows whichever drive the buffer holds.
        state->drivePick = w.button("...").at(128, 155, 16, 14).id();
        w.string("")
            .at(150, 158, 270, 10)
            .use(
                pattern::fieldBinding(akcijeDeclaration().field("AKC:OPIS"), AKCIJE.recordBytes()));
        w.control(form.saveButton())
            .setTip("Potvrda podataka")
            .setStatusText("Upisuje podatke i zatvara prozor");
        // The reason field starts enabled or disabled according to the row as primed.
        applyRefusal(form);
    };
    c.takeEvent = [state](Form& form, const Event& e) {
        auto& w = form.window();
        switch (e.kind) {
        case EventKind::OpenWindow:
            // A delete changes only the caption; the fields are those of the view the window runs
            // as.
            if (deleting(*state)) {
                w.setCaption("Brisanje");
            }
            return false;
        case EventKind::Selected:
            // Entering the date field starts the donor search only for insert and change. Because
            // a delete runs as a view, the deleting test only guards the state.
            if (e.control == form.controlOf("EVI:DATUM") && !deleting(*state) &&
                state->request != pattern::viewRecord) {
                searchDonor(form, *state);
                return true;
            }
            // When focus reaches the save button the checks run early and show their messages.
            // Returning true keeps the form from handling the selection itself.
            if (e.control == form.saveButton()) {
                if (!deleting(*state)) {
                    checksPass(form, *state);
                }
                return true;
            }
            return false;
        case EventKind::Accepted:
            break;
        default:
            return false;
        }
        if (e.control == form.saveButton()) {
            save(form, *state);
            return true;
        }
        if (e.control == state->searchButton) {
            if (!deleting(*state) && state->request != pattern::viewRecord) {
                searchDonor(form, *state);
            }
            return true;
        }
        if (e.control == state->drivePick) {
            // The typed row is copied and then put back after the pick list, so only ID_AKCIJE can
            // change, and only when a drive was chosen. The drive's date and site are not copied
            // here.
            const auto typed = EVIDENCIJA.record();
            const bool chosen = pickDrive();
            EVIDENCIJA.record() = typed;
            if (chosen) {
                EVIDENCIJA->ID_AKCIJE = AKCIJE->ID;
            }
            w.display();
            return true;
        }
        // Accepting a lookup field resolves it at once; a pick that is given up only moves the
        // focus back.
        for (const auto& lookup : lookups()) {
            if (e.control == form.controlOf(lookup.field)) {
                runLookup(form, lookup);
                w.display();
                return true;
            }
        }
        // Any other accepted control, such as the refusal option, applies the refusal rule again.
        // Returning false leaves the event to the form.
        applyRefusal(form);
        w.display();
        return false;
    };
    return c;
}

} // namespace donations

void UNOSEVIDAVANJA2() {
    // A delete shows the row and deletes it on "&Potvrda": the window runs as a view.
    const int request = rt::GLOBALREQUEST;
    if (request == pattern::deleteRecord) {
        rt::GLOBALREQUEST = pattern::viewRecord;
    }
    pattern::Form(donations::donationForm(request)).run();
}
