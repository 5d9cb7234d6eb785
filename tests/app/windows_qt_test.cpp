// Windows of the donor register and the donations on the Qt backend, acted on through a
// person's mouse and keys: the donor form shows the donor's status chosen (a blank status as
// active) and a click chooses another; the processing window of one drive has no tabs and
// Enter moves on as Tab does, in its list too; the awards register has no tabs, shows the first
// donor at once and keeps its controls in place when the window is resized.

#include "donations/awards_register.h"
#include "donations/drive_processing.h"
#include "registers/donor_form.h"
#include "runtime/core/cp1250.h"
#include "runtime/qt/control_view.h"
#include "runtime/qt/gui_host.h"
#include "runtime/qt/request_view.h"
#include "runtime/qt/window_view.h"
#include "runtime/ui/control_kind.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "tests/app/qt_window_fixture.h"
#include "tests/support/keyboard_control.h"

#include <QFont>
#include <QFontMetrics>
#include <QRadioButton>
#include <QWidget>
#include <map>

namespace app_qt {

namespace {

using testsupport::keyboardControl;

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

class WindowsOnQt : public QtWindowTest {
protected:
    void sql(const std::string& statement) { ASSERT_TRUE(db->execute(cp(statement))) << statement; }

    // The texts of the radios of a window that a person sees chosen.
    std::vector<std::string> chosenRadios(WindowId window) {
        return widgets().onGui([window](rt::qt::GuiHost& host) {
            std::vector<std::string> chosen;
            for (const rt::qt::ControlView* view : host.window(window)->controlsInOrder()) {
                const auto* radio = qobject_cast<const QRadioButton*>(view->widget());
                if (radio != nullptr && radio->isChecked()) {
                    chosen.push_back(radio->text().toStdString());
                }
            }
            return chosen;
        });
    }

    bool hasKind(WindowId window, rt::ui::ControlKind kind) {
        const auto controls = ui.controls(window);
        return std::any_of(controls.begin(), controls.end(),
                           [kind](const rt::ui::ControlState& c) { return c.kind == kind; });
    }

    void closeAll() { closeAllBut({}); }
};

TEST_F(WindowsOnQt, TheDonorFormShowsTheStatusChosenAndABlankOneAsActive) {
    sql("INSERT INTO davatelji (id, prezime, ime, spol, krvnagrupa, aktivan) VALUES "
        "(1, 'Horvat', 'Ana', 'Z', 'A+', 'A'), (2, 'Kovač', 'Ivan', 'M', '0+', 'P'), "
        "(3, 'Babić', 'Iva', 'Z', 'B+', 'O'), (4, 'Jurić', 'Luka', 'M', 'A-', 'U'), "
        "(5, 'Novak', 'Petra', 'Z', 'AB-', '')");
    const std::map<int, std::string> shown = {{1, "A - Aktivan"},
                                              {2, "P - Pasivan"},
                                              {3, "O - Ostalo"},
                                              {4, "U - Umrli"},
                                              {5, "A - Aktivan"}};
    for (const auto& [donor, status] : shown) {
        SCOPED_TRACE(donor);
        const auto opened = start([donor] {
            DAVATELJI.open();
            DAVATELJI.clear();
            DAVATELJI->ID = donor;
            ASSERT_TRUE(DAVATELJI.get(DA_PRIMARY));
            rt::GLOBALREQUEST = 2;
            UNOSDAVATELJI();
        });
        ASSERT_EQ(opened.size(), 1u) << ui.describe();
        const WindowId form = opened.front();
        const auto sex = std::string(donor % 2 == 1 ? "Z" : "M");
        EXPECT_EQ(chosenRadios(form), (std::vector<std::string>{sex, status}));
        if (donor == 3) {
            // A person's click on another status shows that one chosen.
            ui.press(form, ui.findPressable(form, "U - Umrli"));
            settle();
            EXPECT_EQ(chosenRadios(form), (std::vector<std::string>{sex, "U - Umrli"}));
        }
        closeAll();
    }
}

TEST_F(WindowsOnQt, TheDriveWindowHasNoTabsAndEnterMovesOnAsTabDoes) {
    sql("INSERT INTO akcije (id, opis, datum, dodatuma) VALUES (1, 'Proljetna akcija', 81527, "
        "81528)");
    sql("INSERT INTO evidencija (id, id_davatelja, prezime, ime, datum, id_akcije) VALUES "
        "(1, 1, 'Horvat', 'Ana', 81527, 1), (2, 2, 'Kovač', 'Ivan', 81527, 1)");
    const auto opened = start([] {
        GLO_IDAKCIJE = 1; // as the list of drives sets it for the selected drive
        UNOSIOBRADAAKCIJA(1);
    });
    ASSERT_EQ(opened.size(), 1u) << ui.describe();
    const WindowId drive = opened.front();
    EXPECT_FALSE(hasKind(drive, rt::ui::ControlKind::Sheet));
    EXPECT_FALSE(hasKind(drive, rt::ui::ControlKind::Tab));
    const int surname = ui.findControl(drive, "?EVI:PREZIME");
    ASSERT_NE(surname, 0) << "the entry \"Prezime:\"";
    EXPECT_TRUE(ui.isVisible(drive, surname));
    // Enter in "Prezime:" moves the focus on to where Tab moves it.
    ui.focus(drive, surname);
    settle();
    ui.keyToFocus(drive, rt::ui::key::tab);
    settle();
    const int afterTab = ui.windowProps(drive).focus;
    EXPECT_NE(afterTab, surname) << "Tab leaves \"Prezime:\"";
    ui.focus(drive, surname);
    settle();
    ui.keyToFocus(drive, rt::ui::key::enter);
    settle();
    EXPECT_EQ(ui.windowProps(drive).focus, afterTab);
    // The list of the drive's donations: Tab takes the keyboard out of it as out of any
    // control, and Enter takes it to where Tab takes it.
    const int list = ui.findControl(drive, "list");
    ASSERT_NE(list, 0) << ui.describe();
    ui.focus(drive, list);
    settle();
    ASSERT_EQ(keyboardControl(drive), list);
    ui.keyToFocus(drive, rt::ui::key::tab);
    settle();
    const int afterListTab = keyboardControl(drive);
    EXPECT_NE(afterListTab, list) << "Tab leaves the list";
    EXPECT_NE(afterListTab, 0) << "a control has the keyboard after Tab";
    ui.focus(drive, list);
    settle();
    ASSERT_EQ(keyboardControl(drive), list);
    ui.keyToFocus(drive, rt::ui::key::enter);
    settle();
    EXPECT_EQ(keyboardControl(drive), afterListTab) << "Enter leaves the list as Tab does";
    closeAll();
}

TEST_F(WindowsOnQt, TheAwardsRegisterHasNoTabsShowsItsDonorAndKeepsItsControlsOnResize) {
    sql("INSERT INTO davatelji (id, prezime, ime, spol, krvnagrupa, aktivan, mjesto, adresa) "
        "VALUES (1, 'Horvat', 'Ana', 'Z', 'A+', 'A', 'Zagreb', 'Ilica 1'), "
        "(2, 'Kovač', 'Ivan', 'M', '0+', 'A', 'Zabok', 'Trg 2')");
    const auto opened = start([] { EVI_PRIZNANJA(); });
    ASSERT_EQ(opened.size(), 1u) << ui.describe();
    const WindowId awards = opened.front();
    EXPECT_FALSE(hasKind(awards, rt::ui::ControlKind::Sheet));
    const int summary = ui.findControl(awards, "?L:DAVATELJ");
    EXPECT_NE(ui.shownText(awards, summary).find("Horvat Ana"), std::string::npos)
        << "the first donor's line shows before any click";
    const auto placesOf = [&] {
        return widgets().onGui([awards](rt::qt::GuiHost& host) {
            std::vector<QRect> places;
            for (const rt::qt::ControlView* view : host.window(awards)->controlsInOrder()) {
                if (const QWidget* widget = view->widget()) {
                    places.push_back(widget->geometry());
                }
            }
            return places;
        });
    };
    const auto before = placesOf();
    rt::ui::Rect larger = ui.windowProps(awards).rect;
    larger.width += 80;
    larger.height += 40;
    ui.resize(awards, larger);
    settle();
    EXPECT_EQ(placesOf(), before);
    closeAll();
}

} // namespace

} // namespace app_qt
