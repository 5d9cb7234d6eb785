#include "generator/catalog_forms.h"

#include "generator/catalog_files.h"
#include "pattern/form.h"
#include "shell/services/referential_integrity.h"

namespace generator {

using registers::FormConfig;
using registers::FormField;
using registers::FormFieldKind;

namespace {

FormField entry(std::string prompt, std::string field, std::string picture, int width) {
    FormField f;
    f.prompt = std::move(prompt);
    f.field = std::move(field);
    f.picture = std::move(picture);
    f.width = width;
    return f;
}

// A multi-line text without a prompt.
FormField text(std::string field, std::string picture, int width) {
    FormField f = entry({}, std::move(field), std::move(picture), width);
    f.kind = FormFieldKind::Text;
    return f;
}

FormConfig tableRowForm() {
    FormConfig c;
    c.name = "UnosTablice";
    c.caption = "Unos podataka u datoteku: tablice";
    c.table = &TABLICE;
    c.tableText = "tablice";
    c.fields = {
        entry("Ozn:", "TB:OZN", "@n3", 20),
        entry("Naziv:", "TB:NAZIV", "@s50", 200),
        entry("Opis:", "TB:OPIS", "@s100", 200),
        text("TB:DNO_NAPOMEN", "@s1024", 240),
    };
    c.reservation = registers::Reservation::OnSave;
    c.integrity = {RISNAP_TABLICE, RIUPDATE_TABLICE, RIDELETE_TABLICE};
    c.windowRect = {0, 0, 320, 200};
    return c;
}

FormConfig columnRowForm() {
    FormConfig c;
    c.name = "UnosPolja";
    c.caption = "Unos podataka u datoteku: polja";
    c.table = &POLJA;
    c.tableText = "polja";
    c.fields = {
        entry("Ozn:", "POL:OZN", "@n3", 20),
        entry("tablica:", "POL:TABLICA", "@s50", 200),
        entry("naziv Polja:", "POL:NAZIVPOLJA", "@s100", 200),
        entry("polje:", "POL:POLJE", "@s50", 200),
    };
    c.reservation = registers::Reservation::OnSave;
    c.integrity = {RISNAP_POLJA, RIUPDATE_POLJA, RIDELETE_POLJA};
    c.windowRect = {0, 0, 300, 150};
    return c;
}

} // namespace

void UnosTablice() {
    registers::Form(tableRowForm()).run();
}

void UnosPolja() {
    registers::Form(columnRowForm()).run();
}

// The shared procedures name the file in their messages by its label in lower case
// ("tablice", "polja") and frame the change in a transaction over the file alone.
std::int32_t RIUPDATE_TABLICE(std::uint8_t fromForm) {
    return RIUPDATE(TABLICE, fromForm);
}
std::int32_t RIDELETE_TABLICE() {
    return RIDELETE(TABLICE);
}
void RISNAP_TABLICE() {}
std::int32_t RIUPDATE_POLJA(std::uint8_t fromForm) {
    return RIUPDATE(POLJA, fromForm);
}
std::int32_t RIDELETE_POLJA() {
    return RIDELETE(POLJA);
}
void RISNAP_POLJA() {}

} // namespace generator
