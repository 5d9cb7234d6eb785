/*
 * Turns titleBarWidth's measure into a fault line when a window is narrower than its title bar
 * needs.
 */
#include "runtime/qt/layout_check/title_faults.h"

#include "runtime/qt/title_width.h"

#include <QWidget>

namespace rt::qt {

std::vector<std::string> titleFaults(const QWidget& window) {
    const int needed = titleBarWidth(window);
    // A window exactly as wide as needed passes; a need of 300 px in a 280 px window gives one
    // line.
    if (needed <= window.width()) {
        return {};
    }
    return {"the title \"" + shownTitle(window).toStdString() + "\" needs " +
            std::to_string(needed) + " px, the window is " + std::to_string(window.width())};
}

} // namespace rt::qt
