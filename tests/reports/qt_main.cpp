// The report windows on the Qt backend: the tests run on a thread of their own while the main
// thread runs the Qt event loop, offscreen on one screen of 1280x1024 unless a display is set.

#include "runtime/qt/qt_host.h"
#include "tests/reports/qt_driver_access.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
        qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        const QString config = QDir::temp().filePath("vomar-reports-screen.json");
        QFile file(config);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1280,
                "height": 1024, "logicalDpi": 96, "logicalBpp": 32, "dpr": 1}]})");
        }
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
    }
    ::testing::InitGoogleTest(&argc, argv);
    return rt::qt::runWithUserDriver(argc, argv, [](rt::ui::UserDriver& driver) {
        reports_qt::useDriver(driver);
        return RUN_ALL_TESTS();
    });
}
