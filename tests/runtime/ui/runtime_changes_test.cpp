// Properties set while the window is open, and controls created and destroyed at run time,
// reach the backend when the procedure next waits.

#include "runtime/ui/keys.h"
#include "runtime/ui/window.h"
#include "ui_test_support.h"

namespace uitest {
namespace {

using namespace rt::ui;

// Each test runs a procedure that changes its window when a button is accepted, then checks the
// backend after idle, once the procedure is waiting again.
class RuntimeChangesTest : public UiTest {
protected:
    EventLog log; // outlives the procedures, which end in TearDown
};

TEST_F(RuntimeChangesTest, ChangesMadeWhileOpenReachTheBackend) {
    start([] {
        Window w("Promjene", {0, 0, 200, 100});
        auto& change = w.button("&Promijeni");
        auto& remove = w.button("&Ukloni");
        auto& list = w.list().at(0, 20, 100, 40).setFrom("a|b");
        list.addColumn({"Slovo", 20, ""});
        // setStatus counts zones from 1, while the backend's list of zones counts from 0, so zone
        // 2 is read back at index 1.
        w.setStatusZones({50, -1});
        while (auto event = w.nextEvent()) {
            if (event->kind != EventKind::Accepted) {
                continue;
            }
            if (event->control == change.id()) {
                w.setCaption("Promijenjeno");
                w.setStatus(2, "Zona dva");
                remove.disable();
                change.setText("&Gotovo").setFontColor(colors::red);
                // setColumnHeader counts columns from 1; the backend holds the first column at
                // index 0.
                list.setColumnHeader(1, "Znak");
                // The image is created with id 100, which the driver finds again by that id and by
                // its kind.
                w.add(ControlKind::Image, {}, 0, 100).setImage("slika.png").at(1, 2, 30, 40);
            } else if (event->control == remove.id()) {
                w.destroy(100);
            }
        }
    });
    const WindowId id = window("Promjene");
    ui->press(id, control(id, "Promijeni"));
    idle();
    EXPECT_EQ(ui->windowProps(id).caption, "Promijenjeno");
    EXPECT_EQ(ui->windowProps(id).status.at(1).text, "Zona dva");
    EXPECT_FALSE(ui->isEnabled(id, control(id, "Ukloni")));
    // After the rename the button no longer carries the label Promijeni, so it is looked up by its
    // kind.
    const auto button = ui->control(id, control(id, "button"));
    EXPECT_EQ(button.text, "&Gotovo");
    EXPECT_EQ(button.fontColor, colors::red);
    EXPECT_EQ(ui->control(id, control(id, "list")).list.columns.at(0).header, "Znak");
    const auto image = ui->control(id, 100);
    EXPECT_EQ(image.kind, ControlKind::Image);
    EXPECT_EQ(image.rect, (Rect{1, 2, 30, 40}));
    EXPECT_EQ(control(id, "image"), 100);
    // A disabled button cannot be pressed.
    EXPECT_THROW(ui->press(id, control(id, "Ukloni")), DriverError);
    ui->close(id);
}

TEST_F(RuntimeChangesTest, DestroyedControlsLeaveTheBackendWithTheirChildren) {
    start([] {
        Window w("Uklanjanje", {0, 0, 200, 100});
        auto& group = w.group("Skupina");
        w.entry("@s5", {}, group.id());
        auto& remove = w.button("&Ukloni");
        while (auto event = w.nextEvent()) {
            if (event->kind == EventKind::Accepted && event->control == remove.id()) {
                // Destroying the group also removes the entry placed in it, leaving the button as
                // the only one of the three controls.
                w.destroy(group.id());
            }
        }
    });
    const WindowId id = window("Uklanjanje");
    EXPECT_EQ(ui->controls(id).size(), 3U);
    ui->press(id, control(id, "Ukloni"));
    idle();
    const auto left = ui->controls(id);
    ASSERT_EQ(left.size(), 1U);
    EXPECT_EQ(left[0].kind, ControlKind::Button);
    ui->close(id);
}

TEST_F(RuntimeChangesTest, AFocusSetByTheProgramIsNoSelectionOfTheUser) {
    start([this] {
        Window w("Fokus", {0, 0, 200, 100});
        auto& first = w.entry("@s5");
        auto& second = w.entry("@s5");
        auto& jump = w.button("&Skok");
        while (auto event = w.nextEvent()) {
            log.add(std::string(eventName(event->kind)) + " " + std::to_string(event->control));
            if (event->kind == EventKind::Accepted && event->control == jump.id()) {
                // select moves the focus without counting as a choice of the user: the backend
                // sees focus 2, but the log gets no Selected for the entry.
                w.select(second.id());
            }
        }
        (void)first;
    });
    const WindowId id = window("Fokus");
    EXPECT_EQ(ui->windowProps(id).focus, 1); // the first tab stop
    log.take();
    ui->press(id, control(id, "Skok"));
    idle();
    EXPECT_EQ(ui->windowProps(id).focus, 2);
    // Pressing the button first selects it and then accepts it; the program's move to control 2
    // adds no event of its own.
    EXPECT_EQ(log.take(), (std::vector<std::string>{"Selected 3", "Accepted 3"}));
    // Tab goes on from where the program put the focus.
    ui->keyToFocus(id, key::tab);
    idle();
    EXPECT_EQ(ui->windowProps(id).focus, 3);
    // Tab from the entry accepts it and selects the button that follows.
    EXPECT_EQ(log.take(), (std::vector<std::string>{"Accepted 2", "Selected 3"}));
    ui->close(id);
}

TEST_F(RuntimeChangesTest, AClickOnAButtonIsDroppedWhenTheProgramMovesTheFocusAway) {
    start([this] {
        Window w("Provjera", {0, 0, 200, 100});
        auto& name = w.entry("@s5");
        auto& save = w.button("&Spremi");
        while (auto event = w.nextEvent()) {
            log.add(std::string(eventName(event->kind)) + " " + std::to_string(event->control));
            if (event->kind == EventKind::Selected && event->control == save.id()) {
                w.select(name.id()); // the check on entering the button fails
            }
        }
    });
    const WindowId id = window("Provjera");
    log.take();
    ui->press(id, control(id, "Spremi"));
    idle();
    // The press stops after Selected: because the procedure moved the focus back to the entry, no
    // Accepted follows.
    EXPECT_EQ(log.take(), std::vector<std::string>{"Selected 2"});
    ui->close(id);
}

} // namespace
} // namespace uitest
