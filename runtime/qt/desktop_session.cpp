/*
 * Makes a missing desktop a readable error instead of a toolkit crash. desktopSessionFound() only
 * looks at environment variables before Qt starts. DesktopStartGuard installs a Qt message handler
 * for its lifetime: it passes non-fatal messages on to the handler it replaced, and turns the
 * fatal one into the explanation and exit status NoDesktopStatus.
 */
#include "runtime/qt/desktop_session.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace rt::qt {

namespace {

// File-level state is needed because a QtMessageHandler is a plain function pointer with no
// context; the guard's constructor fills it in for the handler.
std::string programName;
QtMessageHandler previousHandler = nullptr;

void explainNoDesktop(const std::string& program, const std::string& reason) {
    const std::string text =
        program + " needs a desktop session to show its windows: " + reason +
        ".\n"
        "Start it from a terminal of the desktop, or on a machine without one through Qt's VNC\n"
        "platform and a VNC viewer:\n"
        "    QT_QPA_PLATFORM=vnc:size=1280x1024 scripts/run\n"
        "then connect a viewer to port 5900 of this machine (README, \"Without a desktop\").\n";
    std::fputs(text.c_str(), stderr);
}

void onToolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Non-fatal messages pass through unchanged, or are printed to stderr when there was no
    // earlier handler.
    if (type != QtFatalMsg) {
        if (previousHandler != nullptr) {
            previousHandler(type, context, text);
        } else {
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        }
        return;
    }
    // The reason given depends on whether DISPLAY names a display.
    const QByteArray display = qgetenv("DISPLAY");
    explainNoDesktop(programName,
                     display.isEmpty()
                         ? std::string("its display platform could not be opened")
                         : "the display \"" + display.toStdString() + "\" could not be opened");
    std::fflush(stderr);
    // _Exit skips exit handlers and destructors, so the Qt abort never comes; stderr is flushed
    // first because whether _Exit flushes streams is left to the implementation.
    std::_Exit(NoDesktopStatus);
}

} // namespace

bool desktopSessionFound(std::string_view program) {
    // Any one of the three set to a non-empty value counts. Whether that display can really be
    // opened is found out later, under the guard.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
        !qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return true;
    }
    explainNoDesktop(std::string(program), "no display is set (DISPLAY is empty)");
    return false;
}

DesktopStartGuard::DesktopStartGuard(std::string_view program) {
    programName = program;
    // The replaced handler is kept both for chaining and for the destructor to put back.
    previousHandler = qInstallMessageHandler(onToolkitMessage);
}

DesktopStartGuard::~DesktopStartGuard() {
    qInstallMessageHandler(previousHandler);
}

} // namespace rt::qt
