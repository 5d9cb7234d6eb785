// The data view on the Qt backend, as a person meets it on a screen of 1280x1024: unfolded
// with "..." it stays within the screen's available area, and a taller or wider window gives
// the list the room while the buttons keep their places and "Broj slogova:" stays under it.

#include "reports/view/data_view.h"
#include "reports/view/report_rows.h"
#include "runtime/core/thread.h"
#include "runtime/qt/control_view.h"
#include "runtime/qt/gui_host.h"
#include "runtime/qt/window_view.h"
#include "runtime/ui/keys.h"
#include "tests/support/cp.h"
#include "tests/support/keyboard_control.h"
#include "tests/support/patience.h"
#include "tests/support/qt_test_driver.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace reports_qt {

using testsupport::driver;
using testsupport::keyboardControl;
using testsupport::widgets;

namespace {

using namespace std::chrono_literals;
using rt::ui::WindowId;

// Where a person sees the window and some of its controls, in screen pixels.
struct Seen {
    QRect window;    // the whole window, its frame included
    QRect available; // the screen's area for windows
    QRect list;      // each control's widget, in the window's client area
    QRect printButton;
    QRect foldButton;
    QRect countPrompt;
    QRect client;
};

class DataViewOnQt : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder.path().toStdString());
        std::vector<std::vector<std::string>> rows;
        for (int i = 1; i <= 40; ++i) {
            rows.push_back({"  Mjesto " + std::to_string(i), std::to_string(i)});
        }
        reports::fillReportRows(rows);
    }

    void TearDown() override {
        EXPECT_TRUE(rt::waitUntilAllEnded(testsupport::patience)) << ui.describe();
        std::filesystem::current_path(previous);
    }

    void idle() { ASSERT_TRUE(ui.waitIdle(testsupport::patience)) << ui.describe(); }

    // Opens the data view on a thread of its own and answers the message about the new layout.
    WindowId open() {
        rt::startThread([] { PRIKAZPODATAKA("Solvara_TEST"); }, 0);
        EXPECT_TRUE(ui.waitUntil(
            [&] { return ui.findMessage(cp("Pogreška kod podešavanje ispisa")).has_value(); }, 20s))
            << ui.describe();
        ui.answerMessage("OK");
        idle();
        const auto view = ui.findWindow("Naziv Raporta:");
        EXPECT_TRUE(view.has_value()) << ui.describe();
        return view ? view->id : 0;
    }

    Seen look(WindowId view) {
        const int list = ui.findControl(view, "?LIST1");
        const int print = ui.findControl(view, "?BUTTON1:2");
        const int fold = ui.findControl(view, "?BUTTON1");
        const int count = ui.findControl(view, "?L:BROJSLOGOVA");
        return widgets().onGui([=](rt::qt::GuiHost& host) {
            rt::qt::WindowView& w = *host.window(view);
            const auto at = [&](int id) { return w.control(id)->widget()->geometry(); };
            const QScreen* screen = w.root()->screen();
            return Seen{w.root()->frameGeometry(),
                        screen->availableGeometry(),
                        at(list),
                        at(print),
                        at(fold),
                        at(count),
                        w.client()->rect()};
        });
    }

    void press(WindowId view, const char* equate) {
        ui.press(view, ui.findControl(view, equate));
        idle();
    }

    rt::ui::UserDriver& ui = driver();
    QTemporaryDir folder;
    std::filesystem::path previous;
};

TEST_F(DataViewOnQt, UnfoldedTheWindowStaysWithinTheScreen) {
    const WindowId view = open();
    const Seen folded = look(view);
    ASSERT_LT(folded.window.height(), folded.available.height() / 4) << "opens folded";
    press(view, "?BUTTON1");
    const Seen unfolded = look(view);
    EXPECT_GT(unfolded.window.height(), folded.available.height() / 3) << "unfolded";
    EXPECT_TRUE(unfolded.available.contains(unfolded.window))
        << "window " << unfolded.window.y() << ".." << unfolded.window.bottom() << ", screen "
        << unfolded.available.y() << ".." << unfolded.available.bottom();
    EXPECT_TRUE(unfolded.client.contains(unfolded.countPrompt)) << "\"Broj slogova:\" shows";
    press(view, "?BUTTON1:7");
    EXPECT_FALSE(ui.findWindow("Naziv Raporta:").has_value());
}

// A person without the mouse reaches "..." with Tab from wherever the window opens with the
// keyboard, and unfolds the window with Space, folds it with Enter.
TEST_F(DataViewOnQt, TheKeyboardReachesTheFoldButtonAndUnfoldsTheWindow) {
    const WindowId view = open();
    const int fold = ui.findControl(view, "?BUTTON1");
    const int controls = static_cast<int>(ui.controls(view).size());
    for (int tab = 0; tab < controls && keyboardControl(view) != fold; ++tab) {
        ui.keyToFocus(view, rt::ui::key::tab);
        idle();
    }
    ASSERT_EQ(keyboardControl(view), fold) << "Tab reaches \"...\"";
    const Seen folded = look(view);
    ui.keyToFocus(view, ' ');
    idle();
    const Seen unfolded = look(view);
    EXPECT_GT(unfolded.window.height(), folded.window.height() * 4) << "Space unfolds";
    EXPECT_TRUE(unfolded.client.contains(unfolded.list)) << "the list shows";
    EXPECT_EQ(keyboardControl(view), fold);
    ui.keyToFocus(view, rt::ui::key::enter);
    idle();
    EXPECT_EQ(look(view).window.height(), folded.window.height()) << "Enter folds";
    press(view, "?BUTTON1:7");
}

TEST_F(DataViewOnQt, ResizingGrowsTheListAndKeepsTheButtonsInPlace) {
    const WindowId view = open();
    press(view, "?BUTTON1");
    const Seen before = look(view);
    rt::ui::Rect larger = ui.windowProps(view).rect;
    larger.width += 100;
    larger.height += 60;
    ui.resize(view, larger);
    idle();
    const Seen after = look(view);
    EXPECT_GT(after.list.height(), before.list.height());
    EXPECT_GT(after.list.width(), before.list.width());
    EXPECT_EQ(after.list.top(), before.list.top());
    EXPECT_EQ(after.printButton, before.printButton);
    EXPECT_EQ(after.foldButton, before.foldButton);
    EXPECT_GT(after.countPrompt.top(), after.list.bottom()) << "\"Broj slogova:\" under the list";
    EXPECT_TRUE(after.client.contains(after.countPrompt));
    EXPECT_TRUE(after.client.contains(after.list));
    press(view, "?BUTTON1:7");
}

} // namespace

} // namespace reports_qt
