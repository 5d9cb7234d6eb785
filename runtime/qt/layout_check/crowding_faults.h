#pragma once

// Controls that run into each other: two controls that a person reads or uses (a button, a
// prompt, an entry, a spin box, a drop list, ...) drawn one over the other in a window, as
// in a row of buttons and spin boxes laid out for another font. For tests that look at every
// window of a program; the pairs of two texts are layoutFaults' own (layout_faults.h).

#include <string>
#include <vector>

class QWidget;

namespace rt::qt {

class WindowView;

// One line per pair, naming both controls; empty when none. Runs on the main thread.
std::vector<std::string> crowdingFaults(const WindowView& window);

// The same over the widgets of a dialog that the toolkit builds (a message box): its
// buttons, texts and fields, each against the others, with the buttons' captions and the
// texts cut by their boxes.
std::vector<std::string> dialogFaults(const QWidget& dialog);

} // namespace rt::qt
