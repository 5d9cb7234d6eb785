/*
 * Runs the frame window of the program registered as "demo". Its menu starts the form, the number
 * list or the chain, each on a thread of its own with 25000 as the second argument, so they run
 * beside the frame. The toolbar buttons show a message box or a popup and write the answer into
 * the bound state text. "Kraj" leaves the loop so the procedure returns, while "Prekid" calls
 * rt::halt with a message.
 */
#include "demo_windows.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/fixed_text.h"
#include "runtime/core/halt.h"
#include "runtime/core/text.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/popup_menu.h"
#include "runtime/ui/program_registry.h"
#include "runtime/ui/window.h"
#include "services/desktop/enter_by_tab.h"

namespace demo {

using namespace rt::ui;

void frame() {
    rt::String<40> state{"Spreman"};
    Window w(rt::utf8ToCp1250("Demo okvir"), {0, 0, 400, 300}, WindowKind::Frame);
    auto& windows = w.menu("&Prozori");
    auto& formItem = w.item("&Obrazac", windows.id());
    auto& listItem = w.item("&Popis", windows.id());
    w.separator(windows.id());
    auto& chainItem = w.item("&Lanac", windows.id());
    auto& endItem = w.item("&Kraj");
    auto& haltItem = w.item("&Prekid");
    auto& question = w.toolButton("Poruka");
    auto& menu = w.toolButton("Izbornik");
    auto& standard = w.toolButton("Pitanje");
    w.toolString("Demonstracija");
    w.string("", 0).setEquate("?STANJE").use(bind(state, "STANJE"));
    ENTERBYTABCLASS keys;
    w.open();
    keys.INIT(0);
    while (auto event = w.nextEvent()) {
        // Only Accepted events that enter-by-tab did not take reach the choices below.
        if (keys.TAKEEVENT() || event->kind != EventKind::Accepted) {
            continue;
        }
        const int control = event->control;
        if (control == formItem.id()) {
            rt::startThread(form, 25000);
        } else if (control == listItem.id()) {
            rt::startThread(numberList, 25000);
        } else if (control == chainItem.id()) {
            rt::startThread(chainA, 25000);
        } else if (control == endItem.id()) {
            break;
        } else if (control == haltItem.id()) {
            rt::halt("Program se prekida!");
        } else if (control == question.id()) {
            // The '|' separates the two lines of the text and the two custom buttons; the answer
            // is shown by number.
            const int answer = message("Dali ste sigurni?|Druga linija", "Pitanje", Icon::Question,
                                       "---DA---|---NE---");
            state = "Odgovor: " + rt::numberText(answer);
        } else if (control == menu.id()) {
            // The popup's answer is the number of the chosen item, shown in the state text.
            const int choice = popup(rt::utf8ToCp1250("Naselja|Općine|-|Županije|~Ostalo"));
            state = "Izbor: " + rt::numberText(choice);
        } else if (control == standard.id()) {
            const int answer = message("Spremiti promjene?", "Update Cancelled", Icon::Question,
                                       button::yes + button::no + button::cancel, button::no);
            state = "Gumb: " + rt::numberText(answer);
        }
    }
}

namespace {
// A namespace-scope object, so it is constructed during static initialization, before main runs.
const ProgramRegistration registration("demo", frame);
} // namespace

} // namespace demo
