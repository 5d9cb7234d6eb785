/*
 * Two entry forms for the catalogue tables. Each builds a FormConfig naming its table, prompts,
 * field labels, pictures and window size, and runs a pattern Form on it. The forms show only some
 * columns: OZN, NAZIV, OPIS and DNO_NAPOMEN of TABLICE, and OZN, TABLICA, NAZIVPOLJA and POLJE of
 * POLJA.
 */
#include "generator/catalog_forms.h"

#include "generator/catalog_files.h"
#include "pattern/form.h"

namespace generator {

using namespace pattern;

namespace {

FormConfig tableRowForm() {
    return {
        .name = "UnosTablice",
        .caption = "Unos podataka u datoteku: tablice",
        .table = &TABLICE,
        .fields = {{.prompt = "Ozn:", .field = "TB:OZN", .picture = "@n3", .width = 20},
                   {.prompt = "Naziv:", .field = "TB:NAZIV", .picture = "@s50", .width = 200},
                   {.prompt = "Opis:", .field = "TB:OPIS", .picture = "@s100", .width = 200},
                   {.field = "TB:DNO_NAPOMEN",
                    .picture = "@s1024",
                    .kind = FormFieldKind::Text,
                    .width = 240}},
        .reservation = Reservation::OnSave,
        .windowRect = {0, 0, 320, 200},
    };
}

FormConfig columnRowForm() {
    return {
        .name = "UnosPolja",
        .caption = "Unos podataka u datoteku: polja",
        .table = &POLJA,
        .fields = {{.prompt = "Ozn:", .field = "POL:OZN", .picture = "@n3", .width = 20},
                   {.prompt = "tablica:", .field = "POL:TABLICA", .picture = "@s50", .width = 200},
                   {.prompt = "naziv Polja:",
                    .field = "POL:NAZIVPOLJA",
                    .picture = "@s100",
                    .width = 200},
                   {.prompt = "polje:", .field = "POL:POLJE", .picture = "@s50", .width = 200}},
        .reservation = Reservation::OnSave,
        .windowRect = {0, 0, 300, 150},
    };
}

} // namespace

// Each entry point builds a fresh configuration and runs the form once until it closes.
void UnosTablice() {
    Form(tableRowForm()).run();
}

void UnosPolja() {
    Form(columnRowForm()).run();
}

} // namespace generator
