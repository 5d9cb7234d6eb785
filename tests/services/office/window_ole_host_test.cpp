// The office classes driving the OLE container control of a real window, with automation
// errors shown to the user in a message box.

#include "runtime/ui/window.h"
#include "services/office/msexcel_class.h"
#include "services/office/window_ole_host.h"
#include "tests/runtime/ui/ui_test_support.h"

namespace uitest {
namespace {

using namespace rt::ui;

class WindowOleHostTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // From here on, automation errors go to message boxes, which the first test finds and
        // answers.
        vomar::office::showAutomationErrorsInMessageBoxes();
    }
    void TearDown() override {
        // SetUp replaced the static reporter, so it is cleared before the next test.
        rt::automation::OleContainer::setErrorReporter({});
        UiTest::TearDown();
    }

    // These are atomic because the window code given to start() sets them while the test body
    // reads them after idle().
    std::atomic<bool> isRunning{false};
    std::atomic<bool> otherControlHasNoContainer{false};
    std::atomic<int> version{-1};
};

TEST_F(WindowOleHostTest, TheSpreadsheetClassWorksThroughTheWindowsOleControl) {
    start([this] {
        Window w("Uvoz tablice", {0, 0, 200, 100});
        auto& ole = w.ole("?Ole");
        auto& go = w.button("&Kreni");
        vomar::office::WindowOleHost host(w);
        vomar::office::MSEXCELCLASS excel;
        while (auto event = w.nextEvent()) {
            if (event->kind == EventKind::Accepted && event->control == go.id()) {
                // Only the OLE control has a container; asking with the button's id answers null.
                otherControlHasNoContainer = host.oleContainer(go.id()) == nullptr;
                excel.INIT(&host, ole.id(), 1, 0, 0);
                isRunning = excel.ISRUNNING();
                version = excel.GETVERSION();
                // A name the spreadsheet does not know: an automation error for the user.
                excel.SENDCOMMAND("Application.NoSuchThing.Run");
            }
        }
    });
    const WindowId w = window("Uvoz tablice");
    ui->press(w, control(w, "Kreni"));
    idle();
    // The unknown name raises an automation error that shows as a message box containing Unknown
    // name, and the box must be answered before the checks.
    const auto box = ui->findMessage("Unknown name");
    ASSERT_TRUE(box.has_value()) << ui->describe();
    ui->answerMessage("OK");
    idle();
    EXPECT_TRUE(otherControlHasNoContainer);
    EXPECT_TRUE(isRunning);
    EXPECT_GT(version, 0);
    ui->close(w);
}

TEST_F(WindowOleHostTest, AControlWithoutAServerAnswersNoInterface) {
    std::string answer;
    start([&] {
        Window w("Bez servera", {0, 0, 200, 100});
        auto& ole = w.ole("?Ole");
        vomar::office::WindowOleHost host(w);
        // No server is attached to this control, so the container answers this fixed text instead
        // of a property value.
        answer = host.oleContainer(ole.id())->getProperty("Application.Version");
        while (w.nextEvent()) {
        }
    });
    const WindowId w = window("Bez servera");
    EXPECT_EQ(answer, "No ole automation interface");
    ui->close(w);
}

} // namespace
} // namespace uitest
