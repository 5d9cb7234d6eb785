#pragma once

// Command lines of the MySQL command-line client (`mariadb` unless the program settings name
// another). The client reaches the server given by the connection globals over TCP at
// K_HOST and K_PORT (of a list of servers, the first that answers: shell/server_hosts.h) as
// K_USERNAME; the password goes to it in its environment (MYSQL_PWD),
// never on its command line. No option file of the system or the user is read, so the
// command does exactly what these arguments say.

#include "services/desktop/outside_programs.h"

#include <string>
#include <string_view>

namespace shell {

// Whether `name` may name a database in a command: 1 to 64 ASCII letters, digits and
// underscores.
bool isDatabaseIdentifier(std::string_view name);

// The client call that creates the database K_BAZA (when it does not exist) with the
// character set cp1250 and the collation cp1250_croatian_ci. K_BAZA must be an identifier.
ProgramCall createDatabaseCall();

// The client call that runs the script file `script` (relative to the current folder)
// against the database K_BAZA.
ProgramCall loadScriptCall(const std::string& script);

// The call as a person would read it, for the batch file: each argument quoted when it holds
// a blank; the password never appears (it is not among the arguments).
std::string describeCall(const ProgramCall& call);

} // namespace shell
