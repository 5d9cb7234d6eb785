/*
 * Builds the form configuration for one SMS invitation row of a drive (POZIV_AKCIJA) and runs it
 * from POZIVAKCIJASMSUNOS. The donor number field is tied to DAVATELJI: an accepted number reads
 * that donor, or opens the donor register as a pick list when none exists. The donor's names,
 * place, address and converted mobile number are then copied into the row. A "..." button beside
 * the number opens the pick list directly. New rows start as not sent with the next serial number
 * of the current drive, and a save is refused when another row of the drive already uses the
 * serial number.
 */
#include "donations/sms/invitation_form.h"

#include "pattern/form.h"
#include "pattern/pick_list.h"
#include "pattern/requests.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "runtime/data/field_access.h"
#include "runtime/ui/event.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/window.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/donor_rules/invitation_rows.h"
#include "services/donor_rules/mobile_number.h"

#include <memory>

namespace donations {

namespace {

using pattern::Form;
using pattern::FormFieldKind;
using rt::ui::Event;
using rt::ui::EventKind;

// Program texts are written in UTF-8 and converted to cp1250 for the window and its messages.
std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

std::string trimmed(std::string_view text) {
    return std::string(rt::trim(text));
}

// The donor last read into the row: names, place, address and the mobile number as the
// gateway takes it, valid when not empty.
void copyDonor() {
    PozivAkcijaRecord& row = *POZIV_AKCIJA;
    row.PREZIME = trimmed(DAVATELJI->PREZIME.view());
    row.IME = trimmed(DAVATELJI->IME.view());
    row.MJESTO = trimmed(DAVATELJI->MJESTO.view());
    row.ADRESA = trimmed(DAVATELJI->ADRESA.view());
    row.MOBITEL = VRATIBROJMOBA(trimmed(DAVATELJI->MOBITEL.view()));
    // ISPRAVNO is derived from the converted number, not from the donor's raw entry, so a donor
    // without a usable mobile number is flagged "NE".
    row.ISPRAVNO = trimmed(row.MOBITEL.view()).empty() ? "NE" : "DA";
}

// The donor register as a pick list on the donor `number`; the chosen donor becomes the row's.
bool pickDonor(std::uint32_t number) {
    // The number is placed in the buffer before the pick list runs; after a choice, the buffer
    // holds the chosen donor.
    DAVATELJI.clear();
    DAVATELJI->ID = static_cast<std::int32_t>(number);
    if (!pattern::pickFrom("DAVATELJI")) {
        return false;
    }
    // Only the number is taken here; the callers run copyDonor for the other fields.
    POZIV_AKCIJA->SIFRA = static_cast<std::uint32_t>(DAVATELJI->ID);
    return true;
}

// The donor number accepted: the donor of that number, or one picked when there is none. The
// row takes the donor's data only when a donor was found or chosen; false when the pick list
// was cancelled.
bool donorAccepted() {
    const std::uint32_t number = POZIV_AKCIJA->SIFRA;
    // Zero means no donor was entered: it is accepted without a lookup and the row's donor fields
    // are left unchanged.
    if (number == 0) {
        return true;
    }
    DAVATELJI.clear();
    DAVATELJI->ID = static_cast<std::int32_t>(number);
    // The pick list opens only when no donor has that number. For example, a missing 123 opens the
    // register with 123 in the buffer, and a cancel returns false with the row unchanged.
    if (!DAVATELJI.get(DA_PRIMARY) && !pickDonor(number)) {
        return false;
    }
    copyDonor();
    return true;
}

// A serial number that the user typed and another row of the drive carries is refused.
bool serialNumberFree(Form& form) {
    const PozivAkcijaRecord& row = *POZIV_AKCIJA;
    // The serial number as it was when the row was opened, taken from the saved copy of the
    // record.
    const auto opened = rt::data::fieldInteger(poziv_akcijaDeclaration().field("POZ:RBR"),
                                               form.savedRecord().data());
    // An unchanged number, or one of zero or less, needs no check, so editing a row never collides
    // with its own number.
    if (row.RBR == opened || row.RBR <= 0 ||
        !services::invitationNumberTaken(row.ID_AKCIJE, row.RBR, row.IDP)) {
        return true;
    }
    rt::ui::message(cp("Redni broj ") + std::to_string(row.RBR) +
                        cp(" već ima drugi poziv na ovu akciju."),
                    cp("Pogreška"), rt::ui::Icon::Exclamation);
    // Focus returns to the serial number field, and false is the answer to checkBeforeSave.
    form.window().select(form.controlOf("POZ:RBR"));
    return false;
}

} // namespace

pattern::FormConfig smsInvitationForm() {
    // Shared by addControls and takeEvent: the control id of the "..." button, set when the window
    // is built and compared against in each event.
    const auto lookup = std::make_shared<int>(0);
    const auto entry = [](std::string prompt, std::string field, std::string picture, int width) {
        return pattern::FormField{.prompt = cp(prompt),
                                  .field = std::move(field),
                                  .picture = std::move(picture),
                                  .width = width};
    };
    const auto option = [](std::string prompt, std::string field) {
        return pattern::FormField{.prompt = prompt,
                                  .field = std::move(field),
                                  .kind = FormFieldKind::Option,
                                  .choices = {"DA", "NE"},
                                  .width = 80};
    };
    return pattern::FormConfig{
        .name = "POZIVAKCIJASMSUNOS",
        .caption = cp("Poziv na akciju SMS-om"),
        .table = &POZIV_AKCIJA,
        .otherTables = {{&DAVATELJI, 1}},
        .tableText = "poziv_akcija",
        .fields = {entry("šifra:", "POZ:SIFRA", "@n_7", 40),
                   entry("prezime:", "POZ:PREZIME", "@s45", 150),
                   entry("ime:", "POZ:IME", "@s45", 150),
                   entry("mjesto:", "POZ:MJESTO", "@s150", 200),
                   entry("adresa:", "POZ:ADRESA", "@s150", 200),
                   entry("id akcije:", "POZ:ID_AKCIJE", "@n_5", 30),
                   entry("od datuma:", "POZ:DATUM_AKCIJE", "@d6.b", 50),
                   entry("Do datuma:", "POZ:DATUM_AKCIJE_DO", "@d6.b", 50),
                   entry("mobitel:", "POZ:MOBITEL", "@s45", 100),
                   entry("datum slanja:", "POZ:DATUMSLANJA", "@d6.b", 50),
                   option("ispravno", "POZ:ISPRAVNO"), entry("redni broj:", "POZ:RBR", "@n_7", 40),
                   option("poslano", "POZ:POSLANO"),
                   entry("tekst sms:", "POZ:TEKST_SMS", "@s160", 200),
                   entry("message ID:", "POZ:MESSAGEID", "@s50", 120)},
        // The two options with their radios side by side, in the column of the fields.
        .places = {{.field = "POZ:ISPRAVNO", .x = 6, .y = 166},
                   {.field = "POZ:POSLANO", .x = 6, .y = 214}},
        .numberField = "POZ:IDP",
        .numberKey = POZ_KIDP.index,
        .uniqueKeys = {{POZ_KIDP.index, "POZ:Kidp"},
                       {POZ_KIDAKCIJESIFRA.index, "POZ:Kidakcijesifra"}},
        .reservation = pattern::Reservation::OnSave,
        .windowRect = {0, 0, 300, 300},
        .addControls =
            [lookup](Form& form, rt::ui::Window& w) {
                for (const auto& f : form.config().fields) {
                    // Every field's control gets the equate "?" followed by its field name.
                    w.control(form.controlOf(f.field)).setEquate("?" + f.field);
                }
                // The button is placed 4 units to the right of the number field on the same row,
                // 14 by 12 in size.
                const auto donor = w.control(form.controlOf("POZ:SIFRA")).rect();
                *lookup = w.button("...", "?LookupDonor")
                              .at(donor.x + donor.width + 4, donor.y, 14, 12)
                              .setTip("Odabir davatelja")
                              .id();
            },
        .takeEvent =
            [lookup](Form& form, const Event& e) {
                // Only Accepted events are examined; every other event gets false.
                if (e.kind != EventKind::Accepted) {
                    return false;
                }
                auto& w = form.window();
                if (e.control == *lookup) {
                    // In view mode the button changes nothing, and a cancelled pick leaves the row
                    // as it was.
                    if (form.request() != pattern::viewRecord && pickDonor(POZIV_AKCIJA->SIFRA)) {
                        copyDonor();
                    }
                    w.display();
                    return true;
                }
                if (e.control == form.controlOf("POZ:SIFRA")) {
                    // When no donor is accepted, the number field is selected again before cycle()
                    // is called.
                    if (!donorAccepted()) {
                        w.select(e.control);
                        w.cycle();
                    }
                    w.display();
                    // Unlike the button's event, which answers true, the number field's event
                    // answers false after redisplaying.
                    return false;
                }
                return false;
            },
        .checkBeforeSave = serialNumberFree,
        .primed =
            [](Form&) {
                // A new row starts as not sent, with the next serial number of the drive in
                // GLO_IDAKCIJE; for example, a highest number of 41 gives 42. The drive number is
                // narrowed to 16 bits for the query.
                POZIV_AKCIJA->POSLANO = "NE";
                POZIV_AKCIJA->RBR =
                    services::highestInvitationNumber(static_cast<std::uint16_t>(GLO_IDAKCIJE)) + 1;
            },
        .addRow = [](Form&) { return services::addInvitationRow(); },
    };
}

} // namespace donations

void POZIVAKCIJASMSUNOS() {
    // The configuration is built afresh on each call, so each run gets its own button id cell.
    pattern::Form(donations::smsInvitationForm()).run();
}
