// Requests to close a window: the close box, Esc and the program closing down. Text typed
// into the focused entry and not yet left reaches the window's variable before the request
// does, so the window sees it as a change, but no event of the field's own: closing starts
// nothing that leaving the field would (a pick list); Esc is the close box unless the window
// alerts it.

#include "runtime/core/fixed_text.h"
#include "runtime/core/text.h"
#include "runtime/ui/headless/backend.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/program_close.h"
#include "runtime/ui/window.h"
#include "ui_test_support.h"

#include <atomic>

namespace uitest {
namespace {

using namespace rt::ui;

struct Closing {
    WindowKind kind = WindowKind::Window;
    bool systemMenu = true;
    bool alertsEsc = false;
};

// A window with one entry that refuses to close while its variable differs from "Ana",
// as a form with a change does; every event it takes is logged with the variable's value.
void closingProcedure(const Closing& how, EventLog& log) {
    rt::String<20> name{"Ana"};
    Window w("Zatvaranje", {0, 0, 200, 100}, how.kind);
    w.setSystemMenu(how.systemMenu);
    w.entry("@s20", "?IME").use(bind(name, "D:IME"));
    auto& done = w.button("&Kraj", "?KRAJ");
    if (how.alertsEsc) {
        w.alertKey(key::esc);
    }
    while (auto event = w.nextEvent()) {
        const std::string value(name.clipped());
        switch (event->kind) {
        case EventKind::Accepted:
            if (event->control == done.id()) {
                w.close();
            } else {
                log.add("Accepted " + value);
            }
            break;
        case EventKind::CloseWindow:
            log.add("CloseWindow " + value);
            if (value != "Ana") {
                w.cycle(); // a change: the window stays
            }
            break;
        case EventKind::AlertKey:
            log.add("AlertKey " + std::to_string(event->key));
            break;
        default:
            break;
        }
    }
    log.add("closed");
}

class CloseRequestTest : public UiTest {
protected:
    WindowId open(Closing how) {
        start([this, how] { closingProcedure(how, log); });
        return window("Zatvaranje");
    }

    // Types the text into the entry (behind its "Ana") without leaving it.
    void typeWithoutLeaving(WindowId id, std::string_view text) {
        ui->focus(id, control(id, "?IME"));
        for (const char c : text) {
            ui->keyToFocus(id, 0, c);
        }
        idle();
        log.take();
    }

    void finish(WindowId id) {
        ui->press(id, control(id, "?KRAJ"));
        idle();
    }

    EventLog log;
};

TEST_F(CloseRequestTest, TypedTextReachesTheWindowBeforeTheCloseBoxAndEsc) {
    struct Case {
        const char* name;
        void (*request)(HeadlessBackend&, WindowId);
    };
    const Case cases[] = {
        {"close box", [](HeadlessBackend& ui, WindowId id) { ui.close(id); }},
        {"Esc", [](HeadlessBackend& ui, WindowId id) { ui.keyToFocus(id, key::esc); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto id = open({});
        typeWithoutLeaving(id, "xyz");
        c.request(*ui, id);
        idle();
        EXPECT_EQ(log.take(), std::vector<std::string>{"CloseWindow Anaxyz"});
        EXPECT_TRUE(isOpen("Zatvaranje"));
        EXPECT_EQ(rt::clip(shown(id, "?IME")), "Anaxyz");
        finish(id);
        EXPECT_EQ(log.take(), std::vector<std::string>{"closed"});
    }
}

TEST_F(CloseRequestTest, EscWithNothingTypedClosesTheWindow) {
    const auto id = open({});
    ui->keyToFocus(id, key::esc);
    idle();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"CloseWindow Ana", "closed"}));
    EXPECT_FALSE(isOpen("Zatvaranje"));
}

TEST_F(CloseRequestTest, EscKeepsTheMeaningAWindowGivesIt) {
    const auto id = open({.alertsEsc = true});
    ui->keyToFocus(id, key::esc);
    idle();
    EXPECT_EQ(log.take(), std::vector<std::string>{"AlertKey " + std::to_string(key::esc)});
    finish(id);
}

TEST_F(CloseRequestTest, EscDoesNothingInTheFrameOrAWindowWithoutACloseBox) {
    const Closing windows[] = {{.kind = WindowKind::Frame}, {.systemMenu = false}};
    for (const Closing& how : windows) {
        const auto id = open(how);
        ui->keyToFocus(id, key::esc);
        idle();
        EXPECT_TRUE(log.take().empty());
        EXPECT_TRUE(isOpen("Zatvaranje"));
        finish(id);
        log.take();
    }
}

TEST_F(CloseRequestTest, TheProgramClosingDownCountsTypedTextAsAChange) {
    const auto id = open({});
    typeWithoutLeaving(id, "xyz");
    std::atomic<int> closedAll{-1};
    start([&closedAll] { closedAll = closeOtherThreadsWindows() ? 1 : 0; });
    ASSERT_TRUE(ui->waitUntil([&] { return closedAll != -1; }, testsupport::patience))
        << ui->describe();
    EXPECT_EQ(closedAll, 0); // the window with the change stayed
    EXPECT_EQ(log.take(), std::vector<std::string>{"CloseWindow Anaxyz"});
    EXPECT_EQ(rt::clip(shown(id, "?IME")), "Anaxyz");
    finish(id);
}

// A frame whose button calls the closing window on the frame's own thread, as the frame's
// menu calls a list and the list its form.
void frameProcedure(EventLog& log) {
    Window frame("Okvir", {0, 0, 400, 300}, WindowKind::Frame);
    frame.setSystemMenu(true);
    auto& call = frame.button("&Pozovi", "?POZOVI");
    while (auto event = frame.nextEvent()) {
        if (event->kind == EventKind::Accepted && event->control == call.id()) {
            closingProcedure({}, log);
        } else if (event->kind == EventKind::CloseWindow) {
            log.add("frame CloseWindow");
        }
    }
    log.add("frame closed");
}

TEST_F(CloseRequestTest, TheFramesCloseBoxAsksTheWindowsItsThreadCalledFirst) {
    start([this] { frameProcedure(log); });
    const auto frame = window("Okvir");
    ui->press(frame, control(frame, "?POZOVI"));
    idle();
    const auto called = window("Zatvaranje");

    // A change: the called window asks and stays, and so does the frame; the refusal ends the
    // request, so the called window closing later leaves the frame open.
    typeWithoutLeaving(called, "xyz");
    ui->close(frame);
    idle();
    EXPECT_EQ(log.take(), std::vector<std::string>{"CloseWindow Anaxyz"});
    EXPECT_TRUE(isOpen("Zatvaranje"));
    finish(called);
    EXPECT_EQ(log.take(), std::vector<std::string>{"closed"});
    EXPECT_TRUE(isOpen("Okvir"));

    // No change: the called window closes, then the frame, each as its close box closes it.
    ui->press(frame, control(frame, "?POZOVI"));
    idle();
    window("Zatvaranje");
    ui->close(frame);
    idle();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"CloseWindow Ana", "closed",
                                                    "frame CloseWindow", "frame closed"}));
    EXPECT_FALSE(isOpen("Okvir"));
}

} // namespace
} // namespace uitest
