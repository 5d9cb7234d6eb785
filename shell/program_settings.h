#pragma once

// The program's own settings, beside the connection settings: the file "vomar.ini" in the
// working folder (GLO:MJESTORADA), section "VOMAR". Every key is optional; a missing or empty
// key takes its default. The file is read anew at each call, so a change takes effect
// without a restart.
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
//   MysqlClient                the MySQL command-line client (default: "mariadb", found
//                              through PATH)
//
// Hashes are made with shell::hashPassword (tools: `vomar --hash-password`).

#include <string>
#include <string_view>

namespace shell {

inline constexpr std::string_view programSettingsFile = "vomar.ini";
inline constexpr std::string_view programSettingsSection = "VOMAR";

// The full name of the settings file in the working folder.
std::string programSettingsPath();

std::string administratorPasswordHash();
std::string defaultUserName();
std::string defaultUserPasswordHash();
std::string scriptFolder();
std::string mysqlClientProgram();

// A key of the file, or `fallback` when it is missing or empty.
std::string programSetting(std::string_view key, std::string_view fallback);

} // namespace shell
