// The windows and procedures of the other subsystems that the frame and the login start by
// name (shell/window_catalog.h). A subsystem that builds one adds its line here.
#include "registers/award_categories.h"
#include "shell/window_catalog.h"

namespace {

const bool registered = [] {
    shell::registerWindow("KATPRIZNAJA", KATPRIZNAJA);
    shell::registerWindow("DODAJKATEGORIJEPRIZNANJA", DODAJKATEGORIJEPRIZNANJA);
    return true;
}();

} // namespace
