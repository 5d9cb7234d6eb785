// The executable of the schema tool: the program on the Qt backend, or on the headless backend
// when VOMAR_UI_BACKEND=headless (for smoke tests; nobody acts on its windows). It runs in the
// current folder, where it keeps setup_app.inc, its catalogues and the files it writes.
#include "runtime/core/thread.h"
#include "runtime/qt/qt_host.h"
#include "runtime/ui/program_registry.h"

#include <cstdlib>
#include <iostream>
#include <string_view>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc > 1) {
        std::cerr << "usage: tabgrif\n";
        return 2;
    }
    auto program = rt::ui::findProgram("tabgrif");
    const char* backend = std::getenv("VOMAR_UI_BACKEND");
    if (backend != nullptr && std::string_view(backend) == "headless") {
        rt::runMainProcedure(program);
        for (;;) {
            ::pause(); // the program ends the process when its frame closes
        }
    }
    return rt::qt::runApplication(argc, argv, program);
}
