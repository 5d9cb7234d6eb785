// The progress window of a long report: its percentage text and its cancel button.

#include "preview_fixture.h"
#include "services/preview/report_progress.h"
#include "tests/support/patience.h"

#include <future>
#include <gmock/gmock.h>

namespace {

using namespace preview_test;

// Reuses PreviewTest for its headless backend, set in SetUp, and its check in TearDown that no
// thread is left.
class ReportProgressTest : public PreviewTest {};

TEST_F(ReportProgressTest, ShowsThePercentageAndCancelStopsTheReport) {
    std::promise<void> shown;
    std::promise<void> pressed;
    auto pressedFuture = pressed.get_future();
    std::atomic<int> steps{0};
    std::atomic<bool> cancelled{false};
    rt::startThread(
        [&] {
            rt::report::Progress progress(10);
            services::ReportProgressWindow window(progress);
            for (int row = 0; row < 10; ++row) {
                if (!window.update()) {
                    cancelled = true;
                    break;
                }
                if (row == 4) {
                    // After four advances of ten the window shows 40%. The thread then blocks so
                    // that Cancel is pressed while the window is open.
                    shown.set_value();
                    pressedFuture.wait(); // the user presses Cancel now
                }
                progress.advance();
                ++steps;
            }
        },
        0);
    shown.get_future().wait();
    const auto found = ui->findWindow("Generating Report");
    ASSERT_TRUE(found.has_value()) << ui->describe();
    EXPECT_EQ(ui->shownText(found->id, ui->findControl(found->id, "string")), " 40% Completed");
    EXPECT_EQ(ui->shownText(found->id, ui->findControl(found->id, "progress")), "40");
    ui->press(found->id, ui->findPressable(found->id, "Cancel"));
    pressed.set_value();
    ASSERT_TRUE(rt::waitUntilAllEnded(testsupport::patience)) << ui->describe();
    EXPECT_TRUE(cancelled);
    // Cancel is seen at the update of row 5, after five advances, so steps stops at 5. The window
    // goes once the thread leaves its scope.
    EXPECT_EQ(steps, 5);
    EXPECT_FALSE(ui->findWindow("Generating Report").has_value());
}

TEST_F(ReportProgressTest, RunsToTheEndWithoutTheUser) {
    std::atomic<bool> finished{false};
    rt::startThread(
        [&] {
            rt::report::Progress progress(3);
            services::ReportProgressWindow window(progress);
            // Advances to 3 of 3. The final update returns true, because nothing pressed Cancel.
            while (progress.done() < 3 && window.update()) {
                progress.advance();
            }
            finished = window.update();
        },
        0);
    ASSERT_TRUE(rt::waitUntilAllEnded(testsupport::patience)) << ui->describe();
    EXPECT_TRUE(finished);
}

} // namespace
