#pragma once

// Which transaction of the tests' server waits for a row lock, asked by the command-line client
// in a process of its own: a test's own connections cannot look while one of them waits, since
// the driver runs one call of a process at a time then. The barrier of two stations.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace testsupport {

// The id of a transaction that waits for a row lock, or empty when none does.
inline std::string lockWaiter() {
    const char* socket = std::getenv("VOMAR_DB_SOCKET");
    const char* user = std::getenv("VOMAR_DB_USER");
    const char* password = std::getenv("VOMAR_DB_PASSWORD");
    ::setenv("MYSQL_PWD", password == nullptr ? "" : password, 1);
    const std::string command =
        std::string("mariadb -N -S '") + (socket == nullptr ? "" : socket) + "' -u '" +
        (user == nullptr ? "" : user) +
        "' -e 'SELECT requesting_trx_id FROM information_schema.INNODB_LOCK_WAITS LIMIT 1'";
    std::string line;
    if (FILE* out = ::popen(command.c_str(), "r")) {
        char buffer[256];
        if (std::fgets(buffer, sizeof buffer, out) != nullptr) {
            line = buffer;
        }
        ::pclose(out);
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    return line;
}

} // namespace testsupport
