// What the user does while the procedure is still busy with an earlier action stays as the
// user left it: what the procedure takes from an event is not sent back over a later key.

#include "runtime/ui/keys.h"
#include "runtime/ui/window.h"
#include "ui_test_support.h"

#include <semaphore>

namespace uitest {
namespace {

using namespace rt::ui;

class BusyProcedureTest : public UiTest {
protected:
    // The procedure logs each event it took and waits until the test lets it go on.
    void took(const std::string& entry) {
        log.add(entry);
        taken.release();
        goOn.acquire();
    }
    // Lets the procedure go on for good (enough for any event wrongly made).
    void letGo() { goOn.release(16); }

    EventLog log; // outlives the procedure, which ends in TearDown
    std::counting_semaphore<> taken{0};
    std::counting_semaphore<> goOn{0};
};

TEST_F(BusyProcedureTest, AListKeepsTheRowItsLastKeyChose) {
    start([this] {
        Window w(cp("Spori popis"), {0, 0, 100, 100});
        auto& list = w.list().at(0, 0, 100, 40).setFrom("a|b|c");
        list.setSelected(1);
        while (auto event = w.nextEvent()) {
            if (event->kind == EventKind::NewSelection) {
                took("row " + std::to_string(list.selected()));
            }
        }
    });
    const WindowId id = window("Spori popis");
    const int list = control(id, "list");
    ui->key(id, list, key::down);
    taken.acquire(); // the procedure holds row 2
    ui->key(id, list, key::down);
    goOn.release();
    taken.acquire();              // and now row 3, not yet back for its next event
    ui->key(id, list, key::down); // the last row shows already: nothing to do
    letGo();
    idle();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"row 2", "row 3"}));
    EXPECT_EQ(ui->control(id, list).list.selected, 3);
    ui->close(id);
}

TEST_F(BusyProcedureTest, ACheckBoxPressedThreeTimesEndsChecked) {
    start([this] {
        Window w(cp("Spori okvir"), {0, 0, 100, 100});
        auto& check = w.check("&Aktivan").at(0, 0, 60, 12);
        while (auto event = w.nextEvent()) {
            if (event->kind == EventKind::Accepted) {
                took(check.checked() ? "on" : "off");
            }
        }
    });
    const WindowId id = window("Spori okvir");
    const int check = ui->findPressable(id, "Aktivan");
    ui->press(id, check);
    taken.acquire(); // the procedure holds "on"
    ui->press(id, check);
    goOn.release();
    taken.acquire(); // and now "off", not yet back for its next event
    ui->press(id, check);
    letGo();
    idle();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"on", "off", "on"}));
    EXPECT_TRUE(ui->control(id, check).checked);
    ui->close(id);
}

} // namespace
} // namespace uitest
