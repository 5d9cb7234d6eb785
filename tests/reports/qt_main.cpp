// The report windows on the Qt backend: the tests run on a thread of their own while the main
// thread runs the Qt event loop, offscreen on one screen of 1280x1024 unless a display is set.

#include "runtime/qt/qt_host.h"
#include "tests/reports/qt_driver_access.h"
#include "tests/support/offscreen_screen.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testsupport::useOffscreenScreen("vomar-reports");
    ::testing::InitGoogleTest(&argc, argv);
    return rt::qt::runWithUserDriver(argc, argv, [](rt::ui::UserDriver& driver) {
        reports_qt::useDriver(driver);
        return RUN_ALL_TESTS();
    });
}
