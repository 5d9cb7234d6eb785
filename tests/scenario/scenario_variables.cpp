/*
 * Replaces ${NAME} references in command arguments and block lines. ${DATABASE} becomes the given
 * database name, the five listed names take their environment value (or nothing when unset), and
 * any other ${...} is kept as written. withVariables copies a command and expands every argument
 * and block line of the copy.
 */
#include "scenario_variables.h"

#include <array>
#include <cstdlib>

namespace scenario {

std::string expandVariables(std::string_view text, const std::string& database) {
    static constexpr std::array<const char*, 5> fromEnvironment = {
        "VOMAR_ODBC_DSN", "VOMAR_DB_USER", "VOMAR_DB_PASSWORD", "VOMAR_DB_PORT", "VOMAR_LINK_PORT"};
    std::string result;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find("${", at);
        // A "${" with no following "}" stops expansion, and the remainder is copied unchanged:
        // "a${X" stays "a${X".
        const std::size_t end = start == std::string_view::npos ? start : text.find('}', start);
        if (end == std::string_view::npos) {
            result += text.substr(at);
            break;
        }
        result += text.substr(at, start - at);
        const std::string_view name = text.substr(start + 2, end - start - 2);
        bool known = false;
        if (name == "DATABASE") {
            result += database;
            known = true;
        }
        for (const char* variable : fromEnvironment) {
            if (name == variable) {
                const char* value = std::getenv(variable);
                result += value != nullptr ? value : "";
                known = true;
            }
        }
        // Keeping unknown references lets texts containing other ${...} pass through unchanged.
        if (!known) {
            result += text.substr(start, end + 1 - start);
        }
        at = end + 1;
    }
    return result;
}

Command withVariables(const Command& command, const std::string& database) {
    Command expanded = command;
    for (auto& argument : expanded.arguments) {
        argument = expandVariables(argument, database);
    }
    for (auto& line : expanded.block) {
        line = expandVariables(line, database);
    }
    return expanded;
}

} // namespace scenario
