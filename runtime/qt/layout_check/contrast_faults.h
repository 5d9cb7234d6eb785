#pragma once

// A text that does not read on its background: a caption, prompt or shown text whose colour
// stands out from the colour behind it by less than rt::ui::readableContrast (light yellow on
// a light grey button). For tests that look at every window of a program.

#include <string>
#include <vector>

namespace rt::qt {

class WindowView;

// One line per control, naming it; empty when none. Runs on the main thread.
std::vector<std::string> contrastFaults(const WindowView& window);

} // namespace rt::qt
