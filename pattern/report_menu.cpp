#include "pattern/report_menu.h"

#include "shell/services/window_catalog.h"

namespace pattern {

void callReportMenu() {
    shell::callWindow("ISPISI");
}

} // namespace pattern
