#pragma once

// The window "Podešavanja za programere" ("Arhiviranje" of the main menu): three buttons,
// each running a script of the script folder (program setting ScriptFolder) after a question,
// and waiting for it:
//
//   Kreiraj  creates the empty database K_BAZA on the server
//   Popuni   loads the base script OsnovnaBaza.sql of the current folder into it
//   Dump     writes the whole database into <script folder>/<database>_<yyyymmdd>/
//
// The scripts get the server in their environment: VOMAR_HOST (the client's --host, a list
// of servers as shell/server_hosts.h makes it), VOMAR_PORT, VOMAR_USER,
// MYSQL_PWD (the password), VOMAR_DATABASE, VOMAR_SCHEMA (the base script), VOMAR_ARCHIVE
// (the script folder) and VOMAR_CLIENT (the MySQL client). A script that cannot be started or
// ends with an exit status other than 0 is reported with that status and the last lines it
// wrote to its standard error (its reason); a script that succeeded is said to have done its
// work. Below the buttons the window tells when the server's last backup was made and whether
// it was good (shell/backup_status.h).

#include "services/desktop/outside_programs.h"

#include <cstddef>
#include <string>

// Started by the main frame on a thread of its own.
void MYSQLPODESAVANJA();

namespace shell {

// The call of the archiving script `name` ("Kreiraj", "Popuni" or "Dump").
ProgramCall archiveScriptCall(const std::string& name);

// The message for a run of the script `name` that ended with `exitCode`, with the script's
// own `reason` (UTF-8, as scripts write) when it gave one; empty for 0.
std::string archiveScriptFailure(const std::string& name, int exitCode,
                                 const std::string& reason = {});

// The message for a run of the script `name` that succeeded: what it made, and where.
std::string archiveScriptSuccess(const std::string& name);

// The last `count` lines of the text file at `path` that are not blank, joined by blanks.
std::string lastLines(const std::string& path, std::size_t count);

} // namespace shell
