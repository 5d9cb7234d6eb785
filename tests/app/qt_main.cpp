// The program's windows on the Qt backend: the tests run on a thread of their own while the
// main thread runs the Qt event loop, offscreen on one screen of 1280x1024 unless a platform
// is set.

#include "runtime/qt/qt_host.h"
#include "tests/app/qt_driver_access.h"
#include "tests/support/offscreen_screen.h"

#include <gtest/gtest.h>

namespace app_qt {

namespace {
rt::ui::UserDriver* installed = nullptr;
} // namespace

void useDriver(rt::ui::UserDriver& driver) {
    installed = &driver;
}
rt::ui::UserDriver& driver() {
    return *installed;
}
rt::qt::QtDriver& widgets() {
    return dynamic_cast<rt::qt::QtDriver&>(*installed);
}

} // namespace app_qt

int main(int argc, char** argv) {
    testsupport::useOffscreenScreen("vomar-app");
    ::testing::InitGoogleTest(&argc, argv);
    return rt::qt::runWithUserDriver(argc, argv, [](rt::ui::UserDriver& driver) {
        app_qt::useDriver(driver);
        return RUN_ALL_TESTS();
    });
}
