#pragma once

// The dump of the configured database's schema: the dump tool run with an argument list and
// no shell, the password in the tool's environment only, the SQL text written by the tool
// straight into the project's dump file. The command is kept in "qxbat.bat" for the
// developer to see, without the password and readable by its owner only.

#include "services/desktop/outside_programs.h"

#include <string>

namespace generator {

// The dump tool: "mariadb-dump" (or "mysqldump") in the folder of the parameter MYSQL when it
// is there, else "mariadb-dump" from the search path.
std::string dumpProgram(const std::string& folder);

// The call that dumps GLO:DATEBASE of GLO:HOST as GLO:USER into `dumpPath`.
shell::ProgramCall dumpCall(const std::string& program, const std::string& dumpPath);

// The command as the developer reads it in qxbat.bat: the arguments, each quoted where it
// holds a blank; the password is not part of it.
std::string commandText(const shell::ProgramCall& call);

// Button " 1 Kreiranje  spoja  ": sets DumpPath, writes qxbat.bat and runs the dump tool,
// waiting for it. A missing project name stops it with a message; a tool that fails says so.
void runSchemaDump();

} // namespace generator
