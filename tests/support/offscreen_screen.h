#pragma once

// The Qt tests that measure windows against a screen: unless a platform is set, the offscreen
// platform with one screen of 1280x1024 at 96 dpi, described in a temporary file of this
// process alone (the tests of one program run in processes side by side, and one writing the
// file while another reads it would leave the other without a screen). The file is removed when
// the program ends.

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryFile>

namespace testsupport {

inline void useOffscreenScreen(const QString& programName) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        qgetenv("QT_QPA_PLATFORM") != "offscreen") {
        return;
    }
    static QTemporaryFile file(QDir::temp().filePath(programName + "-screen-XXXXXX.json"));
    if (file.open()) {
        file.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1280,
            "height": 1024, "logicalDpi": 96, "logicalBpp": 32, "dpr": 1}]})");
        file.flush();
    }
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file.fileName()).toUtf8());
}

} // namespace testsupport
