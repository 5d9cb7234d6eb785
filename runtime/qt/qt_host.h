#pragma once

// Running on the Qt backend: the process's main thread makes the QApplication, installs the
// Qt backend and runs the Qt event loop; the program's first procedure (or a test's body)
// runs on a thread of its own.

#include "runtime/ui/user_driver.h"

#include <functional>
#include <string_view>

namespace rt::qt {

// Runs a program on the desktop: `mainProcedure` (the program's MAIN) on a procedure thread,
// the event loop on this thread. The process ends when the procedure returns (as
// rt::runMainProcedure ends it). A halt's final message shows in a message box. Where the
// display cannot be opened, `programName` is said to need a desktop session and the process
// ends with NoDesktopStatus (runtime/qt/desktop_session.h) instead of the toolkit's abort.
int runApplication(int& argc, char** argv, std::function<void()> mainProcedure,
                   std::string_view programName);

// For tests and the scenario runner: runs `body` on a helper thread (which is no procedure
// thread) with a driver that acts on the widgets, and the event loop on this thread until
// the body returns; answers the body's result. Without a display set, Qt's offscreen
// platform is used.
int runWithUserDriver(int& argc, char** argv, std::function<int(rt::ui::UserDriver&)> body);

} // namespace rt::qt
