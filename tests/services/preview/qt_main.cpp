// The preview on the Qt backend: the tests run on a thread of their own while the main
// thread runs the Qt event loop (offscreen unless a display is set).

#include "preview_qt_support.h"
#include "runtime/qt/qt_host.h"

#include <QByteArray>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    return rt::qt::runWithUserDriver(argc, argv, [](rt::ui::UserDriver& driver) {
        preview_qt::useDriver(driver);
        return RUN_ALL_TESTS();
    });
}
