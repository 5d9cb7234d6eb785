#pragma once

// Keys as scenario files write them.

#include <string>
#include <utility>

namespace scenario {

// The key code and typed character of a key as the scenario writes it (UTF-8): a name
// ("Enter", "Ctrl+Enter", "F3") gives its code and no character; one character is typed as
// that character, with its key's code when it has a key of its own ("c" is the C key, "-"
// only the character). Throws rt::ui::DriverError for an unknown name.
std::pair<int, char> keyOf(const std::string& name);

} // namespace scenario
