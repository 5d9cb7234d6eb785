// The windows and procedures of the other subsystems that the frame and the login start by
// name (shell/services/window_catalog.h). A subsystem that builds one adds its line here.
#include "registers/award_categories.h"
#include "reports/report_menu.h"
#include "shell/services/window_catalog.h"
#include "shell/users_list.h"

namespace {

const bool registered = [] {
    shell::registerWindow("KATPRIZNAJA", KATPRIZNAJA);
    shell::registerWindow("DODAJKATEGORIJEPRIZNANJA", DODAJKATEGORIJEPRIZNANJA);
    shell::registerWindow("LOZINKE", LOZINKE_BROWSE);
    reports::registerReportWindows();
    return true;
}();

} // namespace
