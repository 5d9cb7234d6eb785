// Windows of two threads at once, and a window called on the same thread, which is modal to
// that thread only.

#include "runtime/core/fixed_text.h"
#include "runtime/ui/window.h"
#include "ui_test_support.h"

namespace uitest {
namespace {

using namespace rt::ui;

// A window with one entry and a button "&Dalje" that calls `inner` on the same thread.
void entryWindow(const std::string& caption, rt::String<10>& value, EventLog& log,
                 const std::function<void()>& inner = {}) {
    // The window and its controls are locals, so they last only as long as this call; the loop
    // ends when nextEvent yields an empty value.
    Window w(caption, {0, 0, 100, 60});
    w.prompt("&Vrijednost:");
    w.entry("@s10").use(bind(value, "VRIJEDNOST"));
    auto& next = w.button("&Dalje");
    while (auto event = w.nextEvent()) {
        log.add(caption + ": " + std::string(eventName(event->kind)));
        // Only an Accepted event from "Dalje" runs `inner`, and only when a callable was given.
        // `inner` runs inside this loop, so this window gets no further events until it returns.
        if (event->kind == EventKind::Accepted && event->control == next.id() && inner) {
            inner();
        }
    }
}

class ThreadsTest : public UiTest {
protected:
    // The procedures fill this log on their own threads through EventLog's lock, and the test
    // reads it with take.
    EventLog log;
};

TEST_F(ThreadsTest, WindowsOfTwoThreadsRunBesideEachOther) {
    rt::String<10> first;
    rt::String<10> second;
    // Each start runs its procedure on a thread of its own. The bound String variables live on the
    // test's stack, so the windows must be closed before the test returns.
    start([&] { entryWindow("Prvi", first, log); });
    start([&] { entryWindow("Drugi", second, log); });
    const WindowId a = window("Prvi");
    const WindowId b = window("Drugi");
    const auto windows = ui->windows();
    ASSERT_EQ(windows.size(), 2U);
    EXPECT_NE(windows[0].thread, windows[1].thread);
    EXPECT_TRUE(windows[0].usable && windows[1].usable);

    ui->type(a, control(a, "Vrijednost"), "jedan");
    ui->type(b, control(b, "Vrijednost"), "dva");
    // idle waits until the backend reports every thread idle, so the bound variables are checked
    // only after the typed text has reached them.
    idle();
    EXPECT_EQ(first, "jedan");
    EXPECT_EQ(second, "dva");

    ui->close(a);
    idle();
    EXPECT_FALSE(isOpen("Prvi"));
    EXPECT_TRUE(isOpen("Drugi"));
    ui->close(b);
    // isOpen waits for idle before it looks, so this also waits for the second procedure to leave
    // its loop.
    EXPECT_FALSE(isOpen("Drugi")); // the procedures end before their variables go
}

TEST_F(ThreadsTest, AWindowCalledOnTheSameThreadIsModalToThatThreadOnly) {
    rt::String<10> outer;
    rt::String<10> inner;
    rt::String<10> other;
    start(
        [&] { entryWindow("Vanjski", outer, log, [&] { entryWindow("Unutarnji", inner, log); }); });
    start([&] { entryWindow("Susjedni", other, log); });
    const WindowId outerWindow = window("Vanjski");
    const WindowId neighbour = window("Susjedni");
    // Pressing "Dalje" makes the outer procedure call entryWindow for "Unutarnji" from inside its
    // own event loop, on the same thread.
    ui->press(outerWindow, ui->findPressable(outerWindow, "Dalje"));
    const WindowId innerWindow = window("Unutarnji");
    // take empties the log, so the events of the opening are not part of later checks.
    log.take();

    // The outer window waits under the inner one; the other thread's window stays usable.
    EXPECT_THROW(ui->type(outerWindow, control(outerWindow, "Vrijednost"), "x"), DriverError);
    for (const auto& info : ui->windows()) {
        // Every listed window except the outer one must be usable, including the inner window and
        // the other thread's window.
        EXPECT_EQ(info.usable, info.id != outerWindow) << info.caption;
    }
    ui->type(neighbour, control(neighbour, "Vrijednost"), "susjed");
    ui->type(innerWindow, control(innerWindow, "Vrijednost"), "unutra");
    idle();
    EXPECT_EQ(other, "susjed");
    EXPECT_EQ(inner, "unutra");
    // Nothing was typed into the outer window, so its variable is still empty.
    EXPECT_EQ(outer, "");

    // When the inner window closes, the call returns and the outer window gets the focus back.
    log.take();
    ui->close(innerWindow);
    idle();
    // Closing the inner window ends its loop, `inner` returns, and the outer loop logs GainFocus
    // as its next event.
    EXPECT_EQ(log.take(),
              (std::vector<std::string>{"Unutarnji: CloseWindow", "Vanjski: GainFocus"}));
    ui->type(outerWindow, control(outerWindow, "Vrijednost"), "van");
    idle();
    EXPECT_EQ(outer, "van");
    ui->close(outerWindow);
    ui->close(neighbour);
    idle(); // the procedures end before their variables go
}

TEST_F(ThreadsTest, ACloseRequestThatTheProcedureCyclesLeavesTheWindowOpen) {
    int requests = 0;
    start([&] {
        Window w("Upornik", {0, 0, 50, 50});
        while (auto event = w.nextEvent()) {
            // Only the first CloseWindow is cycled; `requests` counts every one, so the second
            // close goes through and `requests` ends at 2.
            if (event->kind == EventKind::CloseWindow && ++requests == 1) {
                w.cycle();
            }
        }
    });
    const WindowId stubborn = window("Upornik");
    ui->close(stubborn);
    EXPECT_TRUE(isOpen("Upornik"));
    ui->close(stubborn);
    EXPECT_FALSE(isOpen("Upornik"));
    EXPECT_EQ(requests, 2);
}

TEST_F(ThreadsTest, PostedEventsComeAfterThoseAlreadyWaitingAndTimersTickOnRequest) {
    start([&] {
        Window w(cp("Pošta"), {0, 0, 50, 50});
        // The test name says timers tick on request, so here the timer fires only when the test
        // calls fireTimer.
        w.setTimer(100);
        while (auto event = w.nextEvent()) {
            log.add(std::string(eventName(event->kind)) + " " + std::to_string(event->code));
            if (event->kind == EventKind::OpenWindow) {
                // Posting during OpenWindow queues User 7 and then User 8 behind the events
                // already waiting, so OpenWindow is logged first.
                w.postUser(7);
                w.postUser(8);
            }
            if (event->kind == EventKind::Timer) {
                // Posting CloseWindow from the timer handler closes the window, as the log's last
                // entry and isOpen confirm.
                w.post(EventKind::CloseWindow);
            }
        }
    });
    window("Pošta");
    // window() waited for idle, so all three events are already in the log when it is taken.
    EXPECT_EQ(log.take(), (std::vector<std::string>{"OpenWindow 0", "User 7", "User 8"}));
    ui->fireTimer(window("Pošta"));
    idle();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"Timer 0", "CloseWindow 0"}));
    EXPECT_FALSE(isOpen("Pošta"));
}

} // namespace
} // namespace uitest
