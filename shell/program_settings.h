#pragma once

// The program's own settings, beside the connection settings: the file "vomar.ini" in the
// working folder (GLO:MJESTORADA), section "VOMAR". Every key is optional; a missing or empty
// key takes its default. The file is read anew at each call, so a change takes effect
// without a restart. A file that is there but cannot be read or parsed is never taken for a
// missing one: the gates and the default user then refuse (programSettingsProblem).
//
//   AdministratorPasswordHash  hash of the administrator password of the gates
//                              (default: the hash of the built-in password)
//   DefaultUserName            user name of the default user added to an empty users table
//                              (default: "a")
//   DefaultUserPasswordHash    hash of that user's password in its user form, upper case
//                              (default: the hash of "A", so the password is "a" or "A")
//   ScriptFolder               folder of the archiving scripts Kreiraj, Popuni and Dump and of
//                              the archives that Dump writes (default: "UI" in the working
//                              folder); a relative folder is taken in the working folder
//   BackupFolder               folder of the server's backups (scripts/backup), whose record of
//                              the last backup the archiving window shows (default: none, not
//                              known); a relative folder is taken in the working folder
//   MysqlClient                the MySQL command-line client (default: "mariadb", found
//                              through PATH)
//   Printer                    the printer chosen last, a queue or the file printed into
//                              (services/desktop/kept_printer.h)
//
// Hashes are made with shell::hashPassword (tools: `vomar --hash-password`).

#include "services/desktop/program_settings_file.h"

#include <string>
#include <string_view>

namespace shell {

std::string administratorPasswordHash();
std::string defaultUserName();
std::string defaultUserPasswordHash();
std::string scriptFolder();
std::string mysqlClientProgram();

// Empty when the settings file is missing or can be used; else a message for the user that
// names the file and says what is wrong with it.
std::string programSettingsProblem();

// Empty when the administrator password hash can be used; else a message that says why not:
// the settings file cannot be used, or the hash it gives is malformed.
std::string administratorPasswordProblem();

// The same for the default user's password hash.
std::string defaultUserPasswordProblem();

// A key of the file, or `fallback` when it is missing or empty.
std::string programSetting(std::string_view key, std::string_view fallback);

} // namespace shell
