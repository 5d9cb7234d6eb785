/*
 * Finds the registered program by name and runs it on the backend that the environment chooses.
 */
#include "runtime/qt/program_host.h"

#include "runtime/core/thread.h"
#include "runtime/qt/desktop_session.h"
#include "runtime/qt/qt_host.h"
#include "runtime/ui/program_registry.h"

#include <cstdlib>
#include <unistd.h>

namespace rt::qt {

int runRegisteredProgram(int& argc, char** argv, std::string_view name) {
    auto program = rt::ui::findProgram(name);
    const char* backend = std::getenv("VOMAR_UI_BACKEND");
    // On the headless backend the main procedure runs here, and then the thread sleeps in pause()
    // for good, so this function never returns.
    if (backend != nullptr && std::string_view(backend) == "headless") {
        rt::runMainProcedure(program);
        for (;;) {
            ::pause(); // the program ends the process when its frame closes
        }
    }
    // Without a desktop session the Qt application is never started.
    if (!desktopSessionFound(name)) {
        return NoDesktopStatus;
    }
    return runApplication(argc, argv, std::move(program), name);
}

} // namespace rt::qt
