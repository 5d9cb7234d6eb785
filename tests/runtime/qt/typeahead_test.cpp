// Keys typed ahead while a window's thread is still handling the previous one wait for it:
// each reaches the control that the handled ones left focused.

#include "runtime/core/text.h"
#include "runtime/qt/control_view.h"
#include "runtime/qt/gui_host.h"
#include "runtime/qt/hand_over.h"
#include "runtime/qt/list_view.h"
#include "runtime/qt/person_input.h"
#include "runtime/qt/qt_driver.h"
#include "runtime/qt/window_view.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/window.h"
#include "test_windows.h"

#include <QApplication>
#include <QWidget>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>

namespace qttest {
namespace {

using namespace rt::ui;
using rt::qt::GuiHost;

// Lets the procedure go on once the test says so.
class Gate {
public:
    void open() {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    void pass() {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [&] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

class TypeAhead : public ::testing::Test {
protected:
    void SetUp() override { rt::ui::setBackend(qtBackend()); }

    // Runs `work` on the main thread as the window system's input arrives there: not as a
    // step of the driver, whose input goes to the widgets at once.
    static void asPerson(const std::function<void(GuiHost&)>& work) {
        GuiHost* host = qtWidgets().onGui([](GuiHost& gui) { return &gui; });
        rt::qt::handOver::give();
        QMetaObject::invokeMethod(
            host,
            [&] {
                rt::qt::handOver::take();
                work(*host);
                rt::qt::handOver::give();
            },
            Qt::BlockingQueuedConnection);
        rt::qt::handOver::take();
    }

    // Presses the key on the widget that has the window's keys, as the keyboard does.
    void typeKeys(WindowId window, std::initializer_list<int> codes) {
        asPerson([&](GuiHost& host) {
            QWidget* root = host.window(window)->root();
            for (const int code : codes) {
                rt::qt::person::key(rt::qt::person::keyReceiver(root, nullptr), code);
            }
        });
    }

    Player p{qtDriver()};
};

TEST_F(TypeAhead, EnterTypedAheadPressesTheButtonThatTheSlowHandlerFocused) {
    Gate gate;
    std::atomic<int> enters{0};
    std::atomic<int> presses{0};
    p.start([&] {
        Window w("Prijava", {0, 0, 140, 40});
        auto& password = w.entry("@s20").alert(key::enter).at(4, 4, 80, 12);
        auto& enter = w.button("&Ulaz").at(90, 4, 40, 14);
        auto& done = w.button("&Kraj").at(90, 20, 40, 14);
        while (auto event = w.nextEvent()) {
            if (event->kind == EventKind::AlertKey && event->control == password.id()) {
                ++enters;
                gate.pass(); // a busy handler: the focus moves only after it
                w.select(enter.id());
            } else if (event->kind == EventKind::Accepted && event->control == enter.id()) {
                ++presses;
            } else if (event->kind == EventKind::Accepted && event->control == done.id()) {
                break;
            }
        }
    });
    const auto window = p.window("Prijava");
    p.idle();

    typeKeys(window, {key::enter, key::enter});
    gate.open();
    p.idle();

    EXPECT_EQ(enters, 1);
    EXPECT_EQ(presses, 1);
    p.ui.press(window, p.ui.findPressable(window, "Kraj"));
    p.endAll();
}

// Enter on the field is the program's Tab (it presses the key itself, as a form whose Enter
// moves on does); leaving the field is slow and shows something in the window (the status
// bar) before the thread has seen the focus move that the Tab made.
TEST_F(TypeAhead, EnterTypedAheadOfTheProgramsOwnTabPressesTheButtonTabReached) {
    Gate gate;
    std::atomic<int> enters{0};
    std::atomic<int> left{0};
    std::atomic<int> presses{0};
    p.start([&] {
        Window w("Prijava", {0, 0, 140, 40});
        w.setStatusZones({100});
        auto& password = w.entry("@s20").alert(key::enter).at(4, 4, 80, 12);
        auto& enter = w.button("&Ulaz").at(90, 4, 40, 14).setDefault();
        auto& done = w.button("&Kraj").at(90, 20, 40, 14);
        while (auto event = w.nextEvent()) {
            if (event->kind == EventKind::AlertKey && event->control == password.id()) {
                ++enters;
                w.pressKey(key::tab);
            } else if (event->kind == EventKind::Accepted && event->control == password.id()) {
                ++left;
                gate.pass(); // a slow check of what was typed
                w.setStatus(1, "Provjereno");
            } else if (event->kind == EventKind::Accepted && event->control == enter.id()) {
                ++presses;
            } else if (event->kind == EventKind::Accepted && event->control == done.id()) {
                break;
            }
        }
    });
    const auto window = p.window("Prijava");
    p.idle();

    typeKeys(window, {key::enter, key::enter});
    gate.open();
    p.idle();

    EXPECT_EQ(enters, 1);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(presses, 1);
    p.ui.press(window, p.ui.findPressable(window, "Kraj"));
    p.endAll();
}

TEST_F(TypeAhead, ModalWindowOpenedMeanwhileStaysClosedToTheOwnersInput) {
    std::atomic<int> presses{0};
    Gate gate;
    p.start([&] {
        Window w("Vlasnik", {0, 0, 140, 40});
        auto& open = w.button("&Dijalog").at(4, 4, 50, 14);
        auto& count = w.button("&Broji").at(60, 4, 50, 14);
        auto& done = w.button("&Kraj").at(4, 20, 50, 14);
        while (auto event = w.nextEvent()) {
            if (event->kind == EventKind::Accepted && event->control == open.id()) {
                gate.pass();
                Window dialog("Dijalog", {0, 0, 80, 40}, WindowKind::Dialog);
                auto& ok = dialog.button("&U redu").at(4, 4, 40, 14);
                while (auto inner = dialog.nextEvent()) {
                    if (inner->kind == EventKind::Accepted && inner->control == ok.id()) {
                        break;
                    }
                }
            } else if (event->kind == EventKind::Accepted && event->control == count.id()) {
                ++presses;
            } else if (event->kind == EventKind::Accepted && event->control == done.id()) {
                break;
            }
        }
    });
    const auto owner = p.window("Vlasnik");
    p.idle();
    const int openButton = p.ui.findPressable(owner, "Dijalog");
    const int countButton = p.ui.findPressable(owner, "Broji");
    asPerson([&](GuiHost& host) {
        auto* view = host.window(owner);
        rt::qt::person::clickMiddle(view->control(openButton)->focusTarget());
        // Held while the thread is busy; dropped once the dialog has closed the owner.
        rt::qt::person::clickMiddle(view->control(countButton)->focusTarget());
    });
    gate.open();
    const auto dialog = p.window("Dijalog");
    p.idle();
    p.ui.press(dialog, p.ui.findPressable(dialog, "U redu"));
    p.idle();
    EXPECT_EQ(presses, 0);
    p.ui.press(owner, p.ui.findPressable(owner, "Kraj"));
    p.endAll();
}

TEST_F(TypeAhead, DoubleClickOnARowWhoseChoiceKeepsTheThreadBusyAcceptsIt) {
    Gate gate;
    std::atomic<int> choices{0};
    std::atomic<int> accepted{0};
    p.start([&] {
        Window w("Popis", {0, 0, 160, 80});
        auto& list = w.list("?POPIS").setFrom("prvi|drugi|treci|cetvrti").at(4, 4, 150, 50);
        auto& done = w.button("&Kraj").at(4, 60, 40, 14);
        while (auto event = w.nextEvent()) {
            if (event->kind == EventKind::NewSelection && event->control == list.id()) {
                ++choices;
                gate.pass(); // a slow choice: the rest of the double click waits for it
            } else if (event->kind == EventKind::Accepted && event->control == list.id()) {
                ++accepted;
            } else if (event->kind == EventKind::Accepted && event->control == done.id()) {
                break;
            }
        }
    });
    const auto window = p.window("Popis");
    p.idle();
    const int list = p.ui.findControl(window, "?POPIS");
    asPerson([&](GuiHost& host) {
        auto* rows = dynamic_cast<rt::qt::ListControlView*>(host.window(window)->control(list));
        ASSERT_NE(rows, nullptr);
        ASSERT_TRUE(rows->clickRow(3, Qt::LeftButton, true));
    });
    gate.open();
    p.idle();
    EXPECT_EQ(choices, 1);
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(p.ui.control(window, list).list.selected, 3);
    p.ui.press(window, p.ui.findPressable(window, "Kraj"));
    p.endAll();
}

TEST_F(TypeAhead, TextTypedAheadOfAWindowThatTheSlowHandlerOpensGoesIntoIt) {
    Gate gate;
    std::string typed;
    p.start([&] {
        Window w("Popis", {0, 0, 140, 40});
        auto& add = w.button("&Dodaj").at(4, 4, 50, 14);
        auto& done = w.button("&Kraj").at(4, 20, 50, 14);
        while (auto event = w.nextEvent()) {
            if (event->kind == EventKind::Accepted && event->control == add.id()) {
                gate.pass(); // a slow start of the form
                rt::String<20> name;
                Window form("Obrazac", {0, 0, 140, 40}, WindowKind::Dialog);
                form.entry("@s20", "?IME").use(bind(name, "F:IME")).at(4, 4, 80, 12);
                auto& save = form.button("&Spremi").at(90, 4, 40, 14);
                while (auto inner = form.nextEvent()) {
                    if (inner->kind == EventKind::Accepted && inner->control == save.id()) {
                        break;
                    }
                }
                typed = std::string(rt::trim(name.view()));
            } else if (event->kind == EventKind::Accepted && event->control == done.id()) {
                break;
            }
        }
    });
    const auto list = p.window("Popis");
    p.idle();
    const int addButton = p.ui.findPressable(list, "Dodaj");
    const int beeps = p.ui.beeps();
    asPerson([&](GuiHost& host) {
        auto* view = host.window(list);
        rt::qt::person::clickMiddle(view->control(addButton)->focusTarget());
        // Typed at once, before the form is there: it waits for the form's first control.
        rt::qt::person::typeText(rt::qt::person::keyReceiver(view->root(), nullptr), "Ana");
    });
    gate.open();
    const auto form = p.window("Obrazac");
    p.idle();
    EXPECT_EQ(p.ui.shownText(form, p.ui.findControl(form, "?IME")), "Ana");
    p.ui.press(form, p.ui.findPressable(form, "Spremi"));
    p.idle();
    EXPECT_EQ(typed, "Ana");
    EXPECT_EQ(p.ui.beeps(), beeps); // no key was refused
    p.ui.press(list, p.ui.findPressable(list, "Kraj"));
    p.endAll();
}

// Leaving a field whose text the program refuses: the program puts the focus back on the
// field (as a form does with a refused value) and tells why in the status bar, while the Tab
// that left it is still on its way to the thread.
TEST_F(TypeAhead, AFieldThatTheProgramKeepsOnLeavingHasTheFocusAgain) {
    std::atomic<int> left{0};
    std::atomic<int> field{0};
    p.start([&] {
        Window w("Unos", {0, 0, 140, 40});
        w.setStatusZones({100});
        auto& first = w.entry("@s20").at(4, 4, 80, 12);
        field = first.id();
        w.entry("@s20").at(4, 20, 80, 12);
        auto& done = w.button("&Kraj").at(90, 20, 40, 14);
        while (auto event = w.nextEvent()) {
            if (event->kind == EventKind::Accepted && event->control == first.id()) {
                ++left;
                w.setStatus(1, "Neispravan unos");
                w.select(first.id());
            } else if (event->kind == EventKind::Accepted && event->control == done.id()) {
                break;
            }
        }
    });
    const auto window = p.window("Unos");
    p.idle();
    typeKeys(window, {key::tab});
    p.idle();
    bool onTheField = false;
    asPerson([&](GuiHost& host) {
        onTheField =
            QApplication::focusWidget() == host.window(window)->control(field)->focusTarget();
    });
    EXPECT_EQ(left, 1);
    EXPECT_TRUE(onTheField);
    p.ui.press(window, p.ui.findPressable(window, "Kraj"));
    p.endAll();
}

} // namespace
} // namespace qttest
