/*
 * Builds a fixed 200 by 50 dialog holding two lines of text, then opens it, displays it once and
 * closes it before returning.
 */
#include "services/desktop/initializing_window.h"

#include "runtime/ui/window.h"

namespace services {

void showInitializingDatabase() {
    rt::ui::Window w("Initializing Database", {0, 0, 200, 50}, rt::ui::WindowKind::Dialog);
    w.string("This process could take several seconds.").at(10, 10, 180, 10);
    w.string("Please wait while the program connects to the database.").at(10, 24, 180, 10);
    w.open();
    w.display();
    w.close();
}

} // namespace services
