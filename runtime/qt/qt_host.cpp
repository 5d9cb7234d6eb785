/*
 * Starts the Qt side of a run. Each entry point builds the QApplication on the calling thread,
 * loads translations and the button style, installs a shared QtBackend, runs the event loop while
 * other work runs elsewhere, and shuts the backend down once the loop returns. runApplication
 * hands the program's procedure to rt::runMainProcedure; runWithUserDriver runs a test body on its
 * own std::thread against the backend's driver and ends the loop when the body is done.
 */
#include "runtime/qt/qt_host.h"

#include "runtime/core/halt.h"
#include "runtime/core/thread.h"
#include "runtime/qt/button_style.h"
#include "runtime/qt/desktop_session.h"
#include "runtime/qt/qt_backend.h"
#include "runtime/qt/toolkit_translations.h"
#include "runtime/ui/backend.h"
#include "runtime/ui/message_box.h"

#include <QApplication>
#include <QMetaObject>
#include <exception>
#include <iostream>
#include <optional>
#include <thread>

namespace rt::qt {

namespace {

// Offscreen is chosen only when no platform and no X11 or Wayland display is named, so an explicit
// QT_QPA_PLATFORM always wins.
void useOffscreenWithoutDisplay() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

} // namespace

int runApplication(int& argc, char** argv, std::function<void()> mainProcedure,
                   std::string_view programName) {
    // The guard lives only across QApplication's construction, which opens the display, and is
    // reset right after it.
    std::optional<DesktopStartGuard> startGuard(std::in_place, programName);
    QApplication application(argc, argv);
    startGuard.reset();
    application.setQuitOnLastWindowClosed(false);
    loadToolkitTranslations(application);
    useProgramButtonStyle();
    auto backend = std::make_shared<QtBackend>();
    rt::ui::setBackend(backend);
    rt::setHaltMessageHandler([](const std::string& message) {
        if (rt::isProcedureThread()) {
            rt::ui::message(message, {}, rt::ui::Icon::Stop);
        } else {
            std::cerr << message << '\n';
        }
    });
    rt::runMainProcedure(std::move(mainProcedure));
    const int code = QApplication::exec();
    backend->shutdown();
    return code;
}

int runWithUserDriver(int& argc, char** argv, std::function<int(rt::ui::UserDriver&)> body) {
    useOffscreenWithoutDisplay();
    QApplication application(argc, argv);
    application.setQuitOnLastWindowClosed(false);
    loadToolkitTranslations(application);
    useProgramButtonStyle();
    auto backend = std::make_shared<QtBackend>();
    rt::ui::setBackend(backend);
    int result = 1;
    // The body writes result on this thread and it is read only after join, which orders the two
    // accesses.
    std::thread player([&] {
        try {
            result = body(backend->driver());
        } catch (const std::exception& failure) {
            std::cerr << "failed: " << failure.what() << '\n';
            result = 1;
        }
        // exit(), not quit(): quit() asks every window to close first, and the program's
        // windows answer a close request with an event for their procedure.
        QMetaObject::invokeMethod(
            &application, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    });
    QApplication::exec();
    player.join();
    backend->shutdown();
    return result;
}

} // namespace rt::qt
