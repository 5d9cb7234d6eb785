#pragma once

// The question before an action that deletes what cannot be read back (emptying a staging
// file, a list, rows of the register): its last button, the "no", is the default, so that
// Enter or a key pressed by a slip keeps the data.

#include "runtime/ui/requests.h"

#include <string_view>

namespace services {

// Whether the user chose the first button ("DA"); the texts in cp1250, the buttons as a
// "|" list with the "no" last.
bool deletionConfirmed(std::string_view question, std::string_view caption, rt::ui::Icon icon,
                       std::string_view buttonTexts = "DA|NE");

} // namespace services
