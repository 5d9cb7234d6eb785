// The tests run on a thread of their own; the main thread runs the Qt event loop that the
// Qt backend needs (on the offscreen platform when no display is set).

#include "qt_test_support.h"
#include "runtime/qt/qt_host.h"
#include "runtime/ui/backend.h"

#include <QByteArray>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    return rt::qt::runWithUserDriver(argc, argv, [](rt::ui::UserDriver& driver) {
        qttest::useQtBackend(rt::ui::currentBackend(), driver);
        return RUN_ALL_TESTS();
    });
}
