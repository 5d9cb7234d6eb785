#include "registers/donor_form.h"

#include "pattern/form.h"
#include "pattern/pick_list.h"
#include "pattern/requests.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/date.h"
#include "runtime/core/date_check.h"
#include "runtime/core/error.h"
#include "runtime/core/failure.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/data/connection_failure.h"
#include "runtime/data/save_transaction.h"
#include "runtime/ui/entry_refusal.h"
#include "runtime/ui/event.h"
#include "runtime/ui/field_message.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/donor_rules/donor_counters.h"
#include "services/donor_rules/koib.h"
#include "services/donor_rules/parent_codes.h"
#include "services/donor_rules/row_numbers.h"
#include "services/history/row_history.h"
#include "services/messages/connection_lost.h"

#include <memory>
#include <optional>
#include <string>

namespace registers {

using namespace pattern;

namespace {

using rt::ui::EventKind;

// The controls that the donor form adds to the engine's.
struct DonorFormControls {
    int check = 0;        // "&Kontrola"
    int awardRows = 0;    // "Button 6"
    int organisation = 0; // "..." beside the organisation number
    int settlement = 0;   // "..." beside the settlement number
    int history = 0;      // "Povijest promjena"
};

bool blank(std::string_view text) {
    return rt::clip(text).empty();
}

// A check's message about a field: once answered, that field has the focus.
void tell(std::string_view field, std::string_view utf8) {
    rt::ui::messageAbout(field, rt::utf8ToCp1250(utf8), {}, rt::ui::Icon::None);
}

// The date of birth as the entry shows it.
constexpr std::string_view birthDatePicture = "@d06.b";

// A date of birth after today (stored before the entry refused such dates, or brought in by
// an import) is told as the entry tells a typed one.
bool birthDateInFuture() {
    const rt::CheckedDate checked =
        rt::checkDate(DAVATELJI->DATUMR, birthDatePicture, rt::DateBound::UpToToday);
    if (checked.date) {
        return false;
    }
    const std::string shown(rt::trim(rt::format(DAVATELJI->DATUMR, birthDatePicture)));
    rt::ui::message(rt::dateRefusal(rt::utf8ToCp1250("U polju \"Datum rođenja\""), shown, checked),
                    rt::ui::refusalCaption, rt::ui::Icon::Exclamation);
    return true;
}

// "&Kontrola": the first datum missing, or true when none is (the note on the date of birth
// does not stop the check).
bool essentialDataPresent(Form& form) {
    const DavateljiRecord& da = *DAVATELJI;
    // A new donor has no number until the save gives it the next free one.
    if (da.ID == 0 && form.request() != insertRecord) {
        tell("DA:ID", "Id nije ispravan ...");
        return false;
    }
    if (blank(da.PREZIME.view())) {
        tell("DA:PREZIME", "Prezime nije uneseno...");
        return false;
    }
    if (da.DATUMR == 0) {
        tell("DA:DATUMR", "Datum rođenja nije unesen...");
    } else if (birthDateInFuture()) {
        form.window().select(form.controlOf("DA:DATUMR"));
        return false;
    }
    if (blank(da.KRVNAGRUPA.view())) {
        tell("DA:KRVNAGRUPA", "Krvna grupa nije ispravna");
        return false;
    }
    if (blank(da.AKTIVAN.view())) {
        tell("DA:AKTIVAN", "Aktivnost nije unesena...");
        return false;
    }
    if (blank(da.SPOL.view())) {
        tell("DA:SPOL", "Spol nije unesen...");
        return false;
    }
    return true;
}

// The names of the organisation whose number the donor holds (blank for none).
void copyOrganisation() {
    if (DAVATELJI->ID_ORGANIZACIJE == 0) {
        DAVATELJI->NAZIVORGANIZACIJE = "";
        DAVATELJI->MJESTOORGANIZACIJE = "";
        return;
    }
    DAVATELJI->NAZIVORGANIZACIJE = ORGANIZACIJE->NAZIV.view();
    DAVATELJI->MJESTOORGANIZACIJE = ORGANIZACIJE->MJESTO.view();
}

void copySettlement() {
    DAVATELJI->MJESTO =
        DAVATELJI->ID_PREBIVALISTA == 0 ? std::string_view() : NASELJA->NAZIVNASELJA.view();
}

// The organisation number was accepted: false when it names no organisation and the user
// chose none from the pick list.
bool lookUpOrganisation() {
    if (DAVATELJI->ID_ORGANIZACIJE != 0) {
        ORGANIZACIJE->ID = DAVATELJI->ID_ORGANIZACIJE;
        if (!ORGANIZACIJE.get(ORG_PRIMARY)) {
            if (!pickFrom("ORGANIZACIJE")) {
                return false;
            }
            DAVATELJI->ID_ORGANIZACIJE = ORGANIZACIJE->ID;
        }
    }
    copyOrganisation();
    return true;
}

bool lookUpSettlement() {
    if (DAVATELJI->ID_PREBIVALISTA != 0) {
        NASELJA->SIFRANASELJA = DAVATELJI->ID_PREBIVALISTA;
        if (!NASELJA.get(NAS_PRIMARY)) {
            if (!pickFrom("NASELJA")) {
                return false;
            }
            DAVATELJI->ID_PREBIVALISTA = NASELJA->SIFRANASELJA;
        }
    }
    copySettlement();
    return true;
}

// The OIB as its 11 digits, leading zeros kept.
std::string oibText() {
    std::string digits = rt::numberText(DAVATELJI->OIB.units());
    if (digits.size() < 11) {
        digits.insert(0, 11 - digits.size(), '0');
    }
    return digits;
}

void addControls(Form& form, rt::ui::Window& w, DonorFormControls& ids) {
    // Left to right at the bottom: "&Kontrola", "&Spremi" (shown only after a check that
    // passed), "&Odustani" and "Button 6".
    auto& save = w.control(form.buttonSave());
    auto& cancel = w.control(form.buttonCancel());
    const rt::ui::Rect cancelAt = cancel.rect();
    const int step = cancelAt.width + 2;
    const rt::ui::Rect at{cancelAt.x - 3 * step, cancelAt.y, cancelAt.width, cancelAt.height};
    ids.check = w.button("&Kontrola", "?Kontrola")
                    .at(at.x, at.y, at.width, at.height)
                    .setStatusText("Potvrda podataka")
                    .setTip("Upisuje podatke i zatvara prozor")
                    .id();
    save.at(at.x + step, at.y, at.width, at.height).hide();
    cancel.at(at.x + 2 * step, at.y, at.width, at.height);
    ids.awardRows =
        w.button("Button 6", "?Button6").at(at.x + 3 * step, at.y, at.width, at.height).id();
    // Award rows are written at once: a donor that is not saved yet gets none, so that a
    // cancelled insert leaves no rows behind for a number that will be given again.
    // The history of a donor being entered has nothing to show yet.
    ids.history =
        w.button(std::string(services::historyButtonText), "?PovijestPromjena")
            .at(6, at.y, 76, at.height)
            .setTip(rt::utf8ToCp1250("Tko je, kada i što promijenio u podacima davatelja"))
            .id();
    w.alertKey(services::historyKey);
    if (form.request() == insertRecord) {
        w.control(ids.awardRows).disable();
        w.control(ids.history).disable();
    }
    w.string(rt::utf8ToCp1250("Za 65 godina se kontrolira prema datumu akcije kod samog poziva!"))
        .at(6, at.y - 14, 300, 10);
    const auto besides = [&](const char* field, const char* equate) {
        const rt::ui::Rect at = w.control(form.controlOf(field)).rect();
        return w.button("...", equate).at(at.x + at.width + 2, at.y, 14, at.height).id();
    };
    ids.organisation = besides("DA:ID_ORGANIZACIJE", "?CallLookupOrganizacija");
    ids.settlement = besides("DA:ID_PREBIVALISTA", "?CallLookupMjesto");
    // A blank status becomes active, after the save copy was taken.
    if (blank(DAVATELJI->AKTIVAN.view())) {
        DAVATELJI->AKTIVAN = "A";
    }
}

// "Povijest promjena" of the donor in the form (as the server holds him: what is typed and
// not saved is not in it).
void showDonorHistory(const Form& form) {
    if (form.request() == insertRecord) {
        return;
    }
    services::showRowHistory({.table = "davatelji",
                              .key = DAVATELJI->ID,
                              .what = "davatelj " + std::to_string(DAVATELJI->ID) + " " +
                                      std::string(rt::clip(DAVATELJI->PREZIME.view())) + " " +
                                      std::string(rt::clip(DAVATELJI->IME.view()))});
}

// "Povijest promjena" by its button or its key.
bool takeHistory(const Form& form, const rt::ui::Event& e, const DonorFormControls& ids) {
    const bool asked = (e.kind == EventKind::AlertKey && e.key == services::historyKey) ||
                       (e.kind == EventKind::Accepted && e.control == ids.history);
    if (asked) {
        showDonorHistory(form);
    }
    return asked;
}

bool takeEvent(Form& form, const rt::ui::Event& e, const DonorFormControls& ids) {
    if (e.kind != EventKind::Accepted || e.control == 0) {
        return false;
    }
    rt::ui::Window& w = form.window();
    if (e.control == ids.check) {
        // A text that an entry refused is told first: the check is of what stands typed.
        if (w.validateAll() != 0) {
            return true;
        }
        if (essentialDataPresent(form)) {
            w.control(form.buttonSave()).unhide();
        }
        return true;
    }
    if (e.control == ids.awardRows) {
        addNotDueAwardRows();
        return true;
    }
    if (e.control == ids.organisation || e.control == ids.settlement) {
        const bool organisation = e.control == ids.organisation;
        if (organisation) {
            ORGANIZACIJE->ID = DAVATELJI->ID_ORGANIZACIJE;
        } else {
            NASELJA->SIFRANASELJA = DAVATELJI->ID_PREBIVALISTA;
        }
        if (pickFrom(organisation ? "ORGANIZACIJE" : "NASELJA")) {
            if (organisation) {
                DAVATELJI->ID_ORGANIZACIJE = ORGANIZACIJE->ID;
                copyOrganisation();
            } else {
                DAVATELJI->ID_PREBIVALISTA = NASELJA->SIFRANASELJA;
                copySettlement();
            }
        }
        w.display();
        return true;
    }
    if (e.control == form.controlOf("DA:ID_ORGANIZACIJE") ||
        e.control == form.controlOf("DA:ID_PREBIVALISTA")) {
        const bool found = e.control == form.controlOf("DA:ID_ORGANIZACIJE") ? lookUpOrganisation()
                                                                             : lookUpSettlement();
        w.display();
        if (!found) {
            w.select(e.control);
        }
        return true;
    }
    if (e.control == form.controlOf("DA:OIB") && !DAVATELJI->OIB.isZero()) {
        KOIB(oibText(), 1); // a warning only: the donor may still be saved
        return true;
    }
    return false;
}

// The donor's award row "XX" of the category in the KATPRIZNANJA buffer, added in a
// transaction of its own, run again when it meets another workstation's save. The category was
// read before the add, and the donor when the form opened: another workstation may have changed
// the category's code or deleted either since (before a first attempt, or while one waited for
// the save it met). Both are read again with a shared lock, so the row names them as they stand
// until it is committed.
rt::Status addNotDueAwardRowChecked(services::RowNumbers& numbers) {
    return rt::data::runSave(
        {&EVIDENCIJAPRIZNANJA, &services::codeCheckTable()}, [&numbers]() -> rt::Status {
            services::fillNotDueAwardRow();
            if (const rt::Status named = services::checkParentCodes(EVIDENCIJAPRIZNANJA); !named) {
                return named;
            }
            if (!services::addAwardRow(numbers)) {
                return rt::Failure::now();
            }
            return {};
        });
}

} // namespace

void addNotDueAwardRows() {
    // The categories whose row was not added, each with why; told once, after the last.
    std::vector<std::string> notAdded;
    int added = 0;
    // The add that met a lost server: the categories after it are not tried, and the message
    // says what that add left (not known whether its row was stored, when its reply was lost).
    std::optional<rt::Failure> lost;
    services::RowNumbers numbers(EVIDENCIJAPRIZNANJA, "EV:ID");
    const std::string sex(DAVATELJI->SPOL.view());
    KATPRIZNANJA.clear();
    KATPRIZNANJA->SPOL = sex;
    KATPRIZNANJA->MIN = 1;
    bool read = KATPRIZNANJA.setFromBuffer(KAT_KSPOLBROJ);
    while (read && KATPRIZNANJA.next()) {
        if (!(KATPRIZNANJA->SPOL == sex)) {
            continue;
        }
        const rt::Status rowAdded = addNotDueAwardRowChecked(numbers);
        if (rowAdded) {
            ++added;
        } else if (rt::data::connectionFailed(rowAdded.failure().code,
                                              rowAdded.failure().driverCode)) {
            lost = rowAdded.failure();
            break;
        } else {
            notAdded.push_back("kategorija " + rt::numberText(KATPRIZNANJA->ID) + ": " +
                               rowAdded.failure().sentence());
        }
    }
    if (lost) {
        services::toldConnectionLost(added == 0 ? rt::utf8ToCp1250("Priznanja nisu upisana.")
                                                : rt::utf8ToCp1250("Nisu upisana sva priznanja."),
                                     *lost);
        return;
    }
    // The categories cut short by a failure (a server gone among them): the rows of the
    // categories not read were not added, which is told instead of "Upisano".
    read = read &&
           (rt::errorCode() == rt::error::RecordNotAvailable || rt::errorCode() == rt::error::None);
    if (!read) {
        const rt::Failure failure =
            rt::Failure::now(rt::utf8ToCp1250("čitanje kategorija priznanja"));
        const std::string notDone = added == 0 ? rt::utf8ToCp1250("Priznanja nisu upisana.")
                                               : rt::utf8ToCp1250("Nisu upisana sva priznanja.");
        if (services::toldConnectionLost(notDone)) {
            return;
        }
        std::string text = notDone + "|" + failure.sentence();
        if (added > 0) {
            text += "|Upisano: " + rt::numberText(added);
        }
        for (const std::string& line : notAdded) {
            text += "|" + line;
        }
        rt::ui::message(text);
        return;
    }
    std::string text = "Upisano";
    if (!notAdded.empty()) {
        text += rt::utf8ToCp1250(".|Nisu upisana priznanja:");
        for (const std::string& line : notAdded) {
            text += "|" + line;
        }
    }
    rt::ui::message(text);
}

FormConfig donorForm() {
    using K = FormFieldKind;
    FormConfig c;
    c.name = "UNOSDAVATELJI";
    c.caption = "Davatelj";
    c.table = &DAVATELJI;
    c.otherTables = {
        {&EVIDENCIJAPRIZNANJA, 1}, {&KATPRIZNANJA, 1}, {&NASELJA, 0}, {&ORGANIZACIJE, 1}};
    const std::string date = "@d06.b";
    c.fields = {
        {.prompt = "Id:", .field = "DA:ID", .picture = "@n_9", .skip = true, .width = 44},
        {.prompt = "Mb:", .field = "DA:MB", .picture = "@n013b", .width = 60},
        {.prompt = "OIB:", .field = "DA:OIB", .picture = "@n011b", .width = 52},
        {.prompt = "Prezime:", .field = "DA:PREZIME", .picture = "@s50", .width = 140},
        {.prompt = "Ime:", .field = "DA:IME", .picture = "@s50", .width = 140},
        {.prompt = "Spol",
         .field = "DA:SPOL",
         .kind = K::Option,
         .choices = {"M", "Z"},
         .width = 30},
        {.prompt = "Krvna grupa:",
         .field = "DA:KRVNAGRUPA",
         .kind = K::DropList,
         .choices = {"A+", "B+", "AB+", "0+", "A-", "B-", "AB-", "0-", "X"},
         .width = 40},
        {.prompt = rt::utf8ToCp1250("Datum rođenja:"),
         .field = "DA:DATUMR",
         .picture = std::string(birthDatePicture),
         .width = 50,
         .dates = rt::DateBound::UpToToday},
        {.prompt = "Napomena:", .field = "DA:NAPOMENA", .picture = "@s255", .width = 180},
        {.prompt = "Adresa:", .field = "DA:ADRESA", .picture = "@s100", .width = 180},
        {.prompt = rt::utf8ToCp1250("Prebivalište:"),
         .field = "DA:ID_PREBIVALISTA",
         .picture = "@n05",
         .width = 30},
        {.prompt = "Mjesto:", .field = "DA:MJESTO", .picture = "@s100", .width = 180},
        {.prompt = "Mobitel:", .field = "DA:MOBITEL", .picture = "@s50", .width = 100},
        {.prompt = "Telefon:", .field = "DA:TELEFON", .picture = "@s50", .width = 100},
        {.prompt = "E-mail:", .field = "DA:EMAIL", .picture = "@s255", .width = 180},
        {.prompt = "Datum upisa u evidenciju:",
         .field = "DA:DATUMUPISA",
         .picture = date,
         .width = 50},
        {.prompt = "Broj darivanja do novog programa:",
         .field = "DA:BROJDARIVANJADO",
         .picture = "@n4",
         .width = 24},
        {.prompt = "Broj davanja u programu:",
         .field = "DA:BROJDAVANJA",
         .picture = "@n3",
         .width = 24},
        {.prompt = "Id Organizacije:",
         .field = "DA:ID_ORGANIZACIJE",
         .picture = "@n_5",
         .width = 30},
        {.prompt = "Naziv:", .field = "DA:NAZIVORGANIZACIJE", .picture = "@s100", .width = 150},
        {.prompt = "Mjesto organizacije:",
         .field = "DA:MJESTOORGANIZACIJE",
         .picture = "@s100",
         .width = 150},
        {.prompt = "STATUS",
         .field = "DA:AKTIVAN",
         .kind = K::Option,
         .choices = {"A", "P", "O", "U"},
         .width = 70,
         .choiceTexts = {"A - Aktivan", "P - Pasivan", "O - Ostalo", "U - Umrli"}},
        {.prompt = "Datum zadnjeg darivanja:",
         .field = "DA:DATZADDARIVANJA",
         .picture = date,
         .width = 50},
        {.prompt = rt::utf8ToCp1250("Nemogućnost darivanja do:"),
         .field = "DA:ZABRANADARIVANJADO",
         .picture = date,
         .width = 50},
        {.prompt = "Ne kreiraj poziv/dopisnicu na akciju",
         .field = "DA:NESALJIDOPISNICU",
         .kind = K::Check,
         .width = 150},
    };
    // The second column: registration, counts, organisation, status and dates.
    c.places = {{.field = "DA:DATUMUPISA", .x = 290, .y = 6, .promptWidth = 130}};
    c.numberField = "DA:ID";
    c.numberKey = DA_PRIMARY.index;
    c.uniqueKeys = {{DA_PRIMARY.index, "da:PRIMARY"},
                    {DA_KONTROLA.index, "da:Kontrola"},
                    {DA_KONTROLA2.index, "da:Kontrola2"},
                    {DA_KOIB.index, "da:KOIB"}};
    c.windowRect = {0, 0, 590, 330};
    auto ids = std::make_shared<DonorFormControls>();
    c.addControls = [ids](Form& form, rt::ui::Window& w) { addControls(form, w, *ids); };
    c.takeEvent = [ids](Form& form, const rt::ui::Event& e) {
        return takeHistory(form, e, *ids) || takeEvent(form, e, *ids);
    };
    // A number that names nothing stops the save: every lookup runs again before it (a date
    // of birth in the future the entry refuses).
    c.checkBeforeSave = [](Form& form) {
        if (!lookUpOrganisation()) {
            form.window().select(form.controlOf("DA:ID_ORGANIZACIJE"));
            return false;
        }
        if (!lookUpSettlement()) {
            form.window().select(form.controlOf("DA:ID_PREBIVALISTA"));
            return false;
        }
        return true;
    };
    return c;
}

} // namespace registers

void UNOSDAVATELJI() {
    pattern::Form(registers::donorForm()).run();
}
