#include "shell/program_entry.h"

#include "services/datamodel/datamodel_files.h"
#include "shell/main_frame.h"

namespace shell {

int dragFullWindowsSetting() {
    return 0;
}

void setDragFullWindows(int on) {
    LADJFDSETTING = on;
}

} // namespace shell

void VOMAR_ENTRY() {
    LCURRENTFDSETTING = shell::dragFullWindowsSetting();
    if (LCURRENTFDSETTING == 1) {
        shell::setDragFullWindows(0);
    }
    MAIN();
    if (LCURRENTFDSETTING == 1) {
        shell::setDragFullWindows(1);
    }
}
