// A field that the keyboard enters has its text selected, so that what a person types replaces
// it: the first field of a window that opens, the field the program chooses before the person
// has done anything in the window, the field that Tab reaches. A click places the caret, so
// that typing goes in there.

#include "runtime/core/text.h"
#include "runtime/qt/control_view.h"
#include "runtime/qt/gui_host.h"
#include "runtime/qt/person_input.h"
#include "runtime/qt/qt_driver.h"
#include "runtime/qt/window_view.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/window.h"
#include "test_windows.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace qttest {
namespace {

using namespace rt::ui;
using rt::qt::GuiHost;

// How the person reaches the field before typing.
enum class Reach { WindowOpens, ProgramChoosesIt, ProgramChoosesItOnOpening, Tab, Click };

struct SelectionCase {
    const char* what;
    Reach reach;
    const char* field; // "?BROJ" holds "2", "?IME" holds "Ana"
    const char* typed;
    const char* shown;
};

class EntrySelection : public ::testing::TestWithParam<SelectionCase> {
protected:
    void SetUp() override { rt::ui::setBackend(qtBackend()); }

    Player p{qtDriver()};
};

TEST_P(EntrySelection, TypingReplacesTheTextOfAFieldTheKeyboardEntered) {
    const SelectionCase& c = GetParam();
    p.start([&] {
        rt::String<20> number("2");
        rt::String<20> name("Ana");
        Window w("Obrazac", {0, 0, 160, 44}, WindowKind::Dialog);
        w.entry("@s20", "?BROJ").use(bind(number, "F:BROJ")).at(4, 4, 80, 12);
        auto& second = w.entry("@s20", "?IME").use(bind(name, "F:IME")).at(4, 20, 80, 12);
        auto& done = w.button("&Kraj").at(100, 4, 40, 14);
        if (c.reach == Reach::ProgramChoosesIt) {
            w.select(second.id()); // as a form puts its first field to fill in
        }
        while (auto event = w.nextEvent()) {
            if (event->kind == EventKind::OpenWindow &&
                c.reach == Reach::ProgramChoosesItOnOpening) {
                w.select(second.id()); // as a form that fills in its fields once open
            } else if (event->kind == EventKind::Accepted && event->control == done.id()) {
                break;
            }
        }
    });
    const auto window = p.window("Obrazac");
    p.idle();
    const int field = p.control(window, c.field);
    qtWidgets().onGui([&](GuiHost& host) {
        rt::qt::WindowView* view = host.window(window);
        if (c.reach == Reach::Click) {
            rt::qt::person::clickMiddle(view->control(field)->focusTarget());
        } else if (c.reach == Reach::Tab) {
            rt::qt::person::key(rt::qt::person::keyReceiver(view->root(), nullptr), key::tab);
        }
        return 0;
    });
    p.idle();
    qtWidgets().onGui([&](GuiHost& host) {
        rt::qt::person::typeText(rt::qt::person::keyReceiver(host.window(window)->root(), nullptr),
                                 c.typed);
        return 0;
    });
    p.idle();
    EXPECT_EQ(p.shown(window, c.field), c.shown) << c.what;
    p.ui.press(window, p.ui.findPressable(window, "Kraj"));
    p.endAll();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EntrySelection,
    ::testing::Values(
        SelectionCase{"the first field of a window that opens", Reach::WindowOpens, "?BROJ", "7",
                      "7"},
        SelectionCase{"the field the program chose as the window opened", Reach::ProgramChoosesIt,
                      "?IME", "Iva", "Iva"},
        SelectionCase{"the field the program chose once the window was open",
                      Reach::ProgramChoosesItOnOpening, "?IME", "Iva", "Iva"},
        SelectionCase{"the field Tab reached", Reach::Tab, "?IME", "Iva", "Iva"},
        // The caret stands where the click put it: the middle of the field, past the text.
        SelectionCase{"a click on the field", Reach::Click, "?IME", "x", "Anax"}));

} // namespace
} // namespace qttest
