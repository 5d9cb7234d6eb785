// The default button of the login and of the two administrator gates on the Qt backend, as a
// person sees it: Enter in the password moves the focus on to the default button (Enter acts
// as Tab there), and the button as it is drawn on the screen shows the focus arrive: before,
// it bears none of the colour by which the style marks the focus; after, its outline does.

#include "runtime/qt/control_view.h"
#include "runtime/qt/gui_host.h"
#include "runtime/qt/window_view.h"
#include "runtime/ui/keys.h"
#include "shell/gates.h"
#include "shell/login.h"
#include "tests/app/qt_window_fixture.h"
#include "tests/support/keyboard_control.h"

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QWidget>
#include <cstdlib>

namespace app_qt {

namespace {

using testsupport::keyboardControl;

class DefaultButtonFocus : public QtWindowTest {
protected:
    // How many pixels of the button, as it is drawn on the screen, bear the colour of the focus
    // (the hue of the palette's highlight, well saturated). The pictures of the button and of
    // its window are kept under `name` where VOMAR_WINDOW_PICTURES names a folder.
    int focusPixels(WindowId window, int button, const std::string& name) {
        return widgets().onGui([window, button, name](rt::qt::GuiHost& host) {
            QWidget* widget = host.window(window)->control(button)->widget();
            const QImage drawn = widget->grab().toImage();
            if (const char* folder = std::getenv("VOMAR_WINDOW_PICTURES")) {
                const std::string path = std::string(folder) + "/" + name;
                drawn.save(QString::fromStdString(path + ".png"));
                widget->window()->grab().save(QString::fromStdString(path + "-window.png"));
            }
            const int focusHue = widget->palette().color(QPalette::Highlight).hsvHue();
            int count = 0;
            for (int y = 0; y < drawn.height(); ++y) {
                for (int x = 0; x < drawn.width(); ++x) {
                    const QColor colour = drawn.pixelColor(x, y);
                    if (colour.hsvSaturation() > 100 && std::abs(colour.hsvHue() - focusHue) < 15) {
                        ++count;
                    }
                }
            }
            return count;
        });
    }

    void typeKeys(WindowId window, std::string_view text) {
        for (const char c : text) {
            ui.keyToFocus(window, 0, c);
        }
        settle();
    }
};

TEST_F(DefaultButtonFocus, EnterFromThePasswordShowsTheFocusOnTheDefaultButton) {
    struct Case {
        const char* name;
        void (*procedure)();
        const char* password;
        const char* button;
        bool askUserName; // the login asks for the user's name before the password
    };
    const Case cases[] = {
        {"login", [] { ULAZ(); }, "?LOZ:LOZINKA", "Ulaz", true},
        {"users-gate", [] { LOZINKEULAZ(); }, "?L:LOZINKA", "Potvrda", false},
        {"corrections-gate", [] { KONTROLAULAZAUKOREKCIJE(); }, "?L:LOZINKA", "Ulaz", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto opened = start(c.procedure);
        ASSERT_EQ(opened.size(), 1u) << ui.describe();
        const WindowId window = opened.front();
        const int button = ui.findPressable(window, c.button);
        ASSERT_TRUE(ui.control(window, button).isDefault) << ui.describe();
        if (c.askUserName) {
            typeKeys(window, "a");
            ui.keyToFocus(window, rt::ui::key::tab);
        }
        const int password = ui.findControl(window, c.password);
        ASSERT_NE(password, 0) << ui.describe();
        typeKeys(window, "a");
        ASSERT_TRUE(ui.control(window, password).password);
        ASSERT_EQ(keyboardControl(window), password) << "the keyboard in the password";
        EXPECT_EQ(focusPixels(window, button, std::string(c.name) + "-before"), 0)
            << "the default button shows no focus while the password has it";

        ui.keyToFocus(window, rt::ui::key::enter);
        settle();
        EXPECT_EQ(keyboardControl(window), button) << "Enter moves on to the default button";
        EXPECT_GT(focusPixels(window, button, std::string(c.name) + "-after"), 20)
            << "the default button shows that it has the focus";

        // Enter on the button presses it: the login lets the default user in; a gate answers
        // the wrong password.
        ui.keyToFocus(window, rt::ui::key::enter);
        closeAllBut({});
    }
}

} // namespace

} // namespace app_qt
