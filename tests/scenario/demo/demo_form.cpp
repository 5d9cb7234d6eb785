/*
 * Runs the "Obrazac" window, which holds one control of each kind, each bound to a local variable
 * under a "DEMO:" name, and answers its events. Enter-by-tab sees each event first. A rejected
 * entry beeps and returns the focus, the save button checks the name as it gets the focus, and
 * closing after a name was typed asks for confirmation. "Korak" raises the progress by 25 up to
 * 100, "Spremi" shows the values once validateAll finds nothing wrong and then ends the loop, and
 * "Odustani" posts a close request.
 */
#include "demo_windows.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/decimal.h"
#include "runtime/core/fixed_text.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/feedback.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/window.h"
#include "services/desktop/enter_by_tab.h"

namespace demo {

using namespace rt::ui;

namespace {
// Converts captions from UTF-8 to code page 1250, so letters outside ASCII show correctly.
std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}
} // namespace

void form() {
    rt::String<20> name;
    rt::Decimal amount = rt::Decimal::fromUnits(0, 2);
    long date = 0;
    rt::String<2> active{"NE"};
    rt::String<1> sex{"M"};
    long count = 1;
    rt::String<3> group{"0+"};
    rt::String<20> place;
    rt::String<200> note;
    long progress = 0;
    int page = 1;
    rt::String<40> confirmation;

    Window w("Obrazac", {0, 0, 300, 470}); // high enough for every control to be clicked
    w.setStatusZones({120, -1});
    w.setStatus(1, "Unos");
    w.prompt("&Ime:");
    w.entry("@s20", "?IME").use(bind(name, "DEMO:IME"));
    w.prompt("&Iznos:");
    w.entry("@n-10.2", "?IZNOS").use(bind(amount, "DEMO:IZNOS"));
    w.prompt("&Datum:");
    w.entry("@d6.", "?DATUM").use(bind(date, "DEMO:DATUM"));
    w.check("&Aktivan", "?AKTIVAN").setValues("DA", "NE").use(bind(active, "DEMO:AKTIVAN"));
    // The option control holds the bound value. Each radio joins it by its id and stands for one
    // value, "M" or "Z".
    auto& sexOption = w.option("Spol", "?SPOL").use(bind(sex, "DEMO:SPOL"));
    w.radio(cp("&Muško"), sexOption.id(), "M");
    w.radio(cp("&Žensko"), sexOption.id(), "Z");
    w.prompt("&Broj:");
    w.spin("@n2", 1, 10, 1, "?BROJ").use(bind(count, "DEMO:BROJ"));
    w.prompt("&Grupa:");
    w.dropList("?GRUPA").setFrom("A+|B+|AB+|0+|A-|B-|AB-|0-").use(bind(group, "DEMO:GRUPA"));
    w.prompt("&Mjesto:");
    w.combo("@s20", "?MJESTO").setFrom("Zagreb|Split|Rijeka").use(bind(place, "DEMO:MJESTO"));
    // The sheet is bound to `page`, and both tabs join it by the sheet's id; the string and the
    // text control join their tabs the same way.
    auto& sheet = w.sheet("?LISTOVI").at(4, 206, 280, 64).use(bind(page, "DEMO:LIST"));
    auto& basic = w.tab("&Osnovno", sheet.id());
    auto& notes = w.tab("&Napomena", sheet.id());
    w.string(cp("Osnovni podaci"), basic.id());
    w.text("?NAPOMENA", notes.id()).at(8, 224, 270, 40).use(bind(note, "DEMO:NAPOMENA"));
    auto& other = w.group("Ostalo");
    w.box(other.id());
    w.line(other.id());
    w.image("logo.png", other.id());
    w.region(other.id());
    w.ole("?OLE", other.id());
    w.progress(0, 100, "?NAPREDAK").use(bind(progress, "DEMO:NAPREDAK"));
    w.string("").setEquate("?POTVRDA").use(bind(confirmation, "DEMO:POTVRDA"));
    auto& step = w.button("&Korak");
    auto& save = w.button("&Spremi").setDefault();
    auto& cancel = w.button("&Odustani");

    ENTERBYTABCLASS keys;
    w.open();
    // INIT is called only after the window has been opened.
    keys.INIT(0);
    while (auto event = w.nextEvent()) {
        // Events that the enter-by-tab object takes are skipped by the form.
        if (keys.TAKEEVENT()) {
            continue;
        }
        if (event->kind == EventKind::Rejected) {
            beep();
            // The focus returns to the control whose entry was rejected, and that control is
            // displayed again.
            w.select(event->control);
            w.display(event->control);
            continue;
        }
        // When the name is empty after clip, the save button shows a message as it gets the focus
        // and moves the focus back to the name entry.
        if (event->kind == EventKind::Selected && event->control == save.id() &&
            rt::clip(std::string_view(name)).empty()) {
            // The save button checks the form as it gets the focus.
            message("Upisite ime!", "Provjera", Icon::Exclamation);
            w.select(w.idOf("?IME"));
            continue;
        }
        // With no name typed, CloseWindow passes straight through. With a name typed, answering
        // "no" cycles the request, so the window stays open.
        if (event->kind == EventKind::CloseWindow && !rt::clip(std::string_view(name)).empty() &&
            message("Dali ste sigurni da zelite odustati?", "Odustajanje", Icon::Question,
                    button::yes + button::no, button::no) == button::no) {
            w.cycle();
            continue;
        }
        if (event->kind != EventKind::Accepted) {
            continue;
        }
        if (event->control == step.id()) {
            // Steps give 25, 50, 75 and 100; further steps stay at 100 because of the min.
            progress = std::min(100L, progress + 25);
            confirmation = "Korak " + rt::numberText(progress);
        } else if (event->control == save.id()) {
            // A nonzero result from validateAll skips saving, and the loop waits for further
            // events.
            if (const int wrong = w.validateAll(); wrong != 0) {
                continue;
            }
            message("Spremljeno: " + name.clipped() +
                        "|Iznos: " + std::string(rt::trim(rt::format(amount, "@n-10.2"))) +
                        "|Datum: " + rt::format(static_cast<long long>(date), "@d6."),
                    "Spremanje", Icon::Information);
            // Leaving the loop after the message ends the procedure.
            break;
        } else if (event->control == cancel.id()) {
            // Cancel takes the same CloseWindow path, including the confirmation question when a
            // name has been typed.
            w.post(EventKind::CloseWindow);
        }
    }
}

} // namespace demo
