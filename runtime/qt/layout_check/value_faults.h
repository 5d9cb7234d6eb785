#pragma once

// A value that its field cuts: an entry (or a combo's entry) whose text is wider than the room
// the field gives it, so that a person sees only its beginning. The texts of prompts and of
// strings showing a value are layoutFaults' own (layout_faults.h). For tests that show a
// window with typical values.

#include <string>
#include <vector>

namespace rt::qt {

class WindowView;

// One line per field, naming it; empty when none. Runs on the main thread.
std::vector<std::string> valueFaults(const WindowView& window);

} // namespace rt::qt
