#pragma once

// A title that its bar cuts: a window narrower than the title bar needs to show its title
// whole (title_width.h). For tests that look at the windows and boxes of a program.

#include <string>
#include <vector>

class QWidget;

namespace rt::qt {

// One line when the window's title bar cuts its title; empty when it shows whole or the
// widget is no window.
std::vector<std::string> titleFaults(const QWidget& window);

} // namespace rt::qt
