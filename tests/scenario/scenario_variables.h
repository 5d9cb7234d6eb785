#pragma once

// Variables in a scenario's texts, so that a scenario can type the private server's
// connection into the program's windows or write it into a settings file: ${VOMAR_ODBC_DSN},
// ${VOMAR_DB_USER}, ${VOMAR_DB_PASSWORD} and ${VOMAR_DB_PORT} from the environment,
// ${VOMAR_LINK_PORT} (the port of the link that `server down` cuts, in a scenario that uses
// it), and ${DATABASE}, the scenario's own database. Any other "${" stays as written.

#include "scenario_script.h"

#include <string>
#include <string_view>

namespace scenario {

std::string expandVariables(std::string_view text, const std::string& database);

// The command with the variables of its arguments and block lines expanded.
Command withVariables(const Command& command, const std::string& database);

} // namespace scenario
