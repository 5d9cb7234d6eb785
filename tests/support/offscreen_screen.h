#pragma once

// The Qt tests that measure windows against a screen: unless a platform is set, the offscreen
// platform with one screen of 1280x1024 at 96 dpi, described in a file of the temporary
// folder named after the test program.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace testsupport {

inline void useOffscreenScreen(const QString& programName) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        qgetenv("QT_QPA_PLATFORM") != "offscreen") {
        return;
    }
    const QString config = QDir::temp().filePath(programName + "-screen.json");
    QFile file(config);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1280,
            "height": 1024, "logicalDpi": 96, "logicalBpp": 32, "dpr": 1}]})");
    }
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
}

} // namespace testsupport
