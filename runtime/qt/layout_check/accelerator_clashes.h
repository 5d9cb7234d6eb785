#pragma once

// Accelerators that two controls of one window share: the letter after "&" in the captions of
// prompts, buttons, check boxes, radios, groups of radios, group frames, tabs and menus, taken
// without regard to letter case. Two controls share a letter only where a person can reach both
// at once: controls on different tabs of one sheet never show together, and a control declared
// hidden (or inside a hidden one) takes no key. The menus of the menu bar take their letters
// with Alt as the controls do; the items of a menu count among that menu's items only; the
// toolbar shows no accelerators. For tests that look at every window of a program; the same on
// either backend.

#include "runtime/ui/control_state.h"

#include <string>
#include <vector>

namespace rt::qt {

struct AcceleratorClash {
    std::string first;  // the caption as declared, "&" included (Windows-1250)
    std::string second; // the later caption with the same letter

    friend bool operator==(const AcceleratorClash&, const AcceleratorClash&) = default;
};

// Each pair of controls that share a letter, in declaration order.
std::vector<AcceleratorClash> acceleratorClashes(const std::vector<rt::ui::ControlState>& controls);

} // namespace rt::qt
