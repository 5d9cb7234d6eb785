/*
 * Opens the report menu by calling the catalogue's "ISPISI" window.
 */
#include "registers/pattern/report_menu.h"

#include "shell/window_catalog.h"

namespace registers {

void callReportMenu() {
    shell::callWindow("ISPISI");
}

} // namespace registers
