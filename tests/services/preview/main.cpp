// Rendering pages needs a QGuiApplication; the tests run it on the offscreen platform.
//
// The preview renders on procedure threads, which are detached: Qt frees their per-thread
// data after the procedure has returned, and that would race with the application's
// destruction at the end of main(). The process therefore ends without destroying it.

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    auto* application = new QGuiApplication(argc, argv);
    static_cast<void>(application);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(result);
}
