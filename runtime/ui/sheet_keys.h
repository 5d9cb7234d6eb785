#pragma once

// What keys do to a window's sheets of tabs, the same on every backend: Ctrl+Tab and Ctrl+PgDn
// choose the next tab, Ctrl+Shift+Tab and Ctrl+PgUp the one before (going round), Left and
// Right do so on a sheet that has the focus, and Alt with a tab's accelerator chooses that
// tab. A list with the focus keeps Ctrl+PgUp and Ctrl+PgDn for its ends.

#include "runtime/ui/control_tree.h"

#include <optional>

namespace rt::ui {

struct TabChoice {
    int sheet = 0; // the sheet's control id
    int tab = 0;   // the tab's 1-based place among the sheet's tabs
};

// The tab that the key chooses, with `focus` the control that has the focus; none for a key
// that chooses no tab (also when the tab chosen already is the only one left).
std::optional<TabChoice> tabChoiceForKey(const ControlTree& tree, int focus, int code);

} // namespace rt::ui
