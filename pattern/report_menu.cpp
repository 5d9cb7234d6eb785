#include "pattern/report_menu.h"

#include "services/desktop/window_catalog.h"

namespace pattern {

void callReportMenu() {
    shell::callWindow("ISPISI");
}

} // namespace pattern
