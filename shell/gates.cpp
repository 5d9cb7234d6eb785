/*
 * Holds the two password gates and the check they share. isAdministratorPassword refuses when the
 * stored hash has a problem, and otherwise verifies the typed text, in the form adminPasswordForm
 * gives it, against that hash. runGate drives either gate's window and stops as soon as the gate's
 * callback answers false. Each callback decides what a right or wrong password does.
 */
#include "shell/gates.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/fixed_text.h"
#include "runtime/ui/feedback.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/window.h"
#include "services/desktop/enter_by_tab.h"
#include "services/desktop/window_catalog.h"
#include "shell/passwords.h"
#include "shell/program_settings.h"

namespace shell {

bool isAdministratorPassword(std::string_view typed) {
    // The problem is checked first, so verifyPassword is reached only with a usable hash.
    return administratorPasswordProblem().empty() &&
           verifyPassword(administratorPasswordHash(), adminPasswordForm(typed));
}

} // namespace shell

namespace {

using namespace rt::ui;

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

// Shows why the administrator password cannot be checked; true when it can.
bool administratorPasswordUsable() {
    const std::string problem = shell::administratorPasswordProblem();
    if (problem.empty()) {
        return true;
    }
    // The problem text itself is the message, shown with an empty caption.
    message(problem, "", Icon::Exclamation);
    return false;
}

// Runs a gate's window: `onPassword` gets each pressed confirmation with the typed text and
// answers whether the gate stays open.
template <class OnPassword>
void runGate(Window& w, Control& confirm, rt::String<20>& typed, OnPassword onPassword) {
    ENTERBYTABCLASS keys;
    w.open();
    keys.INIT(0);
    while (auto event = w.nextEvent()) {
        // Events that the enter-by-tab helper takes are not handled further.
        if (keys.TAKEEVENT()) {
            continue;
        }
        // A rejected field gets a beep and is selected and shown again.
        if (event->kind == EventKind::Rejected) {
            beep(sound::error);
            w.select(event->control);
            w.display(event->control);
            continue;
        }
        // Only an accepted confirm button calls the callback; its false answer ends the loop.
        if (event->kind == EventKind::Accepted && event->control == confirm.id() &&
            !onPassword(typed.view())) {
            break;
        }
    }
}

} // namespace

void LOZINKEULAZ() {
    rt::String<20> typed; // L:LOZINKA
    Window w("Kontrola lozinka", {0, 0, 190, 60}, WindowKind::Dialog);
    w.prompt("Lozinka za ulaz:").at(8, 10, 64, 10);
    w.entry("@s20", "?L:LOZINKA").at(76, 10, 104, 10).use(bind(typed, "L:LOZINKA")).setPassword();
    auto& confirm = w.button("Potvrda").at(120, 32, 60, 14).setDefault();
    runGate(w, confirm, typed, [](std::string_view password) {
        // Here an unusable hash closes the gate; in KONTROLAULAZAUKOREKCIJE it keeps the gate open
        // instead.
        if (!administratorPasswordUsable()) {
            return false;
        }
        if (shell::isAdministratorPassword(password)) {
            // callWindow runs on this thread, so the gate waits until the users list closes, then
            // stays open for another "Potvrda".
            shell::callWindow("LOZINKE"); // the users list, on this thread
            return true;
        }
        message(cp("Neispravna lozinka!!!|Ukoliko ste je zaboravili, molim kontaktirajte "
                   "programere."));
        return false;
    });
}

void KONTROLAULAZAUKOREKCIJE() {
    rt::String<20> typed; // L:LOZINKA
    Window w("Kontrola ulaza", {0, 0, 200, 80}, WindowKind::Dialog);
    w.string("Koristite samo na vlastitu odgovornost ").at(8, 6, 184, 10);
    w.string("ili uz konzultiranje programera").at(8, 18, 184, 10);
    w.prompt("Lozinka:").at(8, 36, 50, 10);
    auto& entry = w.entry("@s20", "?L:LOZINKA")
                      .at(60, 36, 130, 10)
                      .use(bind(typed, "L:LOZINKA"))
                      .setPassword();
    auto& confirm = w.button("Ulaz").at(130, 56, 60, 14).setDefault();
    runGate(w, confirm, typed, [&](std::string_view password) {
        if (!administratorPasswordUsable()) {
            return true;
        }
        if (shell::isAdministratorPassword(password)) {
            // Starts on its own thread, so the gate returns at once and stays open for another
            // entry.
            shell::startWindow("DODATNEKOREKCIJE", 50000);
        } else {
            message(cp("Pogrešna lozinka!!!"));
            // The wrong password goes; the next one is typed into an empty field.
            typed = "";
            w.display(entry.id());
            w.select(entry.id());
        }
        return true;
    });
}
