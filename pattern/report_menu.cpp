#include "pattern/report_menu.h"

#include "services/window_catalog.h"

namespace pattern {

void callReportMenu() {
    shell::callWindow("ISPISI");
}

} // namespace pattern
