/*
 * Converts the written name to Windows-1250 first; a single byte is then a typed character paired
 * with keyOfCharacter's code, and a longer text is a name looked up by keyFromName.
 */
#include "scenario_keys.h"

#include "runtime/core/cp1250.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/user_driver.h"

namespace scenario {

std::pair<int, char> keyOf(const std::string& name) {
    const std::string key = rt::utf8ToCp1250(name);
    if (key.size() == 1) {
        return {rt::ui::key::keyOfCharacter(key[0]), key[0]};
    }
    if (const auto code = rt::ui::key::keyFromName(key)) {
        return {*code, 0};
    }
    throw rt::ui::DriverError("unknown key \"" + name + "\"");
}

} // namespace scenario
