#pragma once

// What a person sees wrong in the layout of a shown window: a caption, a shown text, a tab or
// a column header that its box cuts at the window's font; a control that lies outside the
// window, outside its group, or over a group it does not belong to; a title that its bar cuts,
// controls drawn over each other (crowding_faults.h), an entry that cuts its value
// (value_faults.h), a text that does not read on its background (contrast_faults.h). Checked over
// the controls that show; for tests that look at every window of a program.

#include <string>
#include <vector>

namespace rt::qt {

class WindowView;

// One line per fault, naming the control ("?DA:AKTIVAN \"STATUS\": ..."); empty when none.
// Runs on the main thread.
std::vector<std::string> layoutFaults(const WindowView& window);

} // namespace rt::qt
