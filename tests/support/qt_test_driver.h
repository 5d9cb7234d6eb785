#pragma once

// A test program of windows on the Qt backend: its main (the tests run on a thread of their
// own while the main thread runs the Qt event loop) and the driver its tests act through, as a
// person does, with the mouse and keys.
//
//   int main(int argc, char** argv) { return testsupport::runQtTests(argc, argv, "vomar-app"); }
//   ... testsupport::driver().click(...); testsupport::widgets().onGui(...);

#include "runtime/qt/qt_driver.h"
#include "runtime/qt/qt_host.h"
#include "tests/support/offscreen_screen.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

namespace testsupport {

namespace detail {
inline rt::ui::UserDriver* installedDriver = nullptr;
} // namespace detail

// The driver of the Qt backend, set by runQtTests before the first test.
inline rt::ui::UserDriver& driver() {
    return *detail::installedDriver;
}
inline rt::qt::QtDriver& widgets() {
    return dynamic_cast<rt::qt::QtDriver&>(driver());
}

// Runs the program's tests on the Qt backend: offscreen unless a platform is set, on one screen
// of 1280x1024 described for this program (`screenName`), or on the offscreen platform's own
// screen when `screenName` is empty.
inline int runQtTests(int argc, char** argv, const QString& screenName) {
    if (!screenName.isEmpty()) {
        useOffscreenScreen(screenName);
    } else if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    return rt::qt::runWithUserDriver(argc, argv, [](rt::ui::UserDriver& driver) {
        detail::installedDriver = &driver;
        return RUN_ALL_TESTS();
    });
}

} // namespace testsupport
