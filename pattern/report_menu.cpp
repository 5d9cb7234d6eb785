#include "pattern/report_menu.h"

#include "shell/services/window_catalog.h"

namespace registers {

void callReportMenu() {
    shell::callWindow("ISPISI");
}

} // namespace registers
