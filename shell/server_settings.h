#pragma once

// The connection settings of the MySQL server: the globals K_SETODBC, K_HOST, K_PORT,
// K_USERNAME, K_PASSWORD and K_BAZA, the settings file mysql_server.ini of the current folder
// (section "MYSQL"), and the server settings window PODESISERVER.

#include <string>

namespace shell {

inline constexpr const char* serverSettingsFile = "mysql_server.ini";
inline constexpr const char* serverSettingsSection = "MYSQL";

// mysql_server.ini in the current folder.
std::string serverSettingsPath();

// The ports a server can listen on.
inline constexpr int lowestPort = 1;
inline constexpr int highestPort = 65535;

// Reads the six keys into the globals; a missing file or key reads as empty, the port as 0,
// and so does a port outside lowestPort..highestPort. The optional keys ReadTimeout and
// SessionTimeout (seconds) set the connections' timeouts (runtime/data/odbc/
// connection_timeouts.h). K:Host may list several servers, which the program's connections
// then go to (shell/server_hosts.h). Returns serverSettingsProblem().
std::string readServerSettings();

// Empty when the settings file can be read or is missing; else a message for the user that
// names the file, says that it cannot be read and why.
std::string serverSettingsProblem();

// Writes the six globals to the settings file (the port as its digits), which only its owner
// may read. False when the file cannot be written, or exists and cannot be read (it is then
// left as it is).
bool saveServerSettings();

// Whether K_PORT is a port a server can listen on.
bool serverPortValid();

// Whether the data source, the host, the user, the password and the database are all given
// (blanks only count as missing) and the port is not 0.
bool serverSettingsComplete();

// K_ODBC: the data source, the user, the password and ",database=" with the database, each
// without trailing blanks.
void buildConnectionString();

} // namespace shell

// The server settings window "Podešavanje servera": shows the settings as the file holds
// them, saves them, and creates the database with its tables. Runs on the caller's thread;
// the globals keep the values last typed however it closes.
void PODESISERVER();
