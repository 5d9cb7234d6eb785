#pragma once

// Texts and buttons that touch their neighbour on their line: a prompt's or a string's text
// (where its alignment draws it in its box) or a button's frame that ends where the next
// control begins, with no room between them to tell where one ends, as "Sheet Number:" run
// into its field. For tests that look at every window of a program (layout_faults.h).

#include <string>
#include <vector>

namespace rt::qt {

class WindowView;

// One line per pair, naming both and the room between them; empty when none. Runs on the
// main thread.
std::vector<std::string> touchingFaults(const WindowView& window);

} // namespace rt::qt
