// The executable of the schema tool: the program on the Qt backend, or on the headless backend
// when VOMAR_UI_BACKEND=headless (for smoke tests; nobody acts on its windows). It runs in the
// current folder, where it keeps setup_app.inc, its catalogues and the files it writes.
#include "runtime/qt/program_host.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc > 1) {
        std::cerr << "usage: tabgrif\n";
        return 2;
    }
    return rt::qt::runRegisteredProgram(argc, argv, "tabgrif");
}
