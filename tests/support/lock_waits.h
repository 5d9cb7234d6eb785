#pragma once

// Which transaction of the tests' server waits for a row lock, asked by the command-line client
// in a process of its own: a test's own connections cannot look while one of them waits, since
// the driver runs one call of a process at a time then. The barrier of two stations.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace testsupport {

// The first cell of the first row of `query`, asked by the command-line client; empty when
// there is none.
inline std::string askTheServer(const std::string& query) {
    const char* socket = std::getenv("VOMAR_DB_SOCKET");
    const char* user = std::getenv("VOMAR_DB_USER");
    const char* password = std::getenv("VOMAR_DB_PASSWORD");
    ::setenv("MYSQL_PWD", password == nullptr ? "" : password, 1);
    const std::string command = std::string("mariadb -N -S '") + (socket == nullptr ? "" : socket) +
                                "' -u '" + (user == nullptr ? "" : user) + "' -e \"" + query + "\"";
    std::string line;
    if (FILE* out = ::popen(command.c_str(), "r")) {
        char buffer[512];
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

// The condition on information_schema.INNODB_TRX of a wait for a row lock by a session on the
// database `database` (the test's own: tests running beside it on the same server wait for
// their own locks), with `waitedSeconds`, one that has lasted longer than that by the server's
// clock.
inline std::string lockWaitOn(const std::string& database, int waitedSeconds) {
    return "trx_state = 'LOCK WAIT' AND " +
           (waitedSeconds > 0 ? "trx_wait_started < NOW() - INTERVAL " +
                                    std::to_string(waitedSeconds) + " SECOND AND "
                              : std::string()) +
           "trx_mysql_thread_id IN (SELECT ID FROM information_schema.PROCESSLIST WHERE DB = '" +
           database + "')";
}

// A wait for a row lock on `database` (see lockWaitOn), as the transaction's id and when its
// wait began, or empty when no transaction waits: a transaction that is rolled back and tried
// again on the same connection may keep its id, so a new wait is told by its start.
inline std::string lockWaiter(const std::string& database, int waitedSeconds = 0) {
    return askTheServer("SELECT CONCAT(trx_id, '@', trx_wait_started) FROM "
                        "information_schema.INNODB_TRX WHERE " +
                        lockWaitOn(database, waitedSeconds) + " LIMIT 1");
}

// The statement that waits for a row lock on `database`, or empty when none waits.
inline std::string lockWaitingStatement(const std::string& database) {
    return askTheServer("SELECT trx_query FROM information_schema.INNODB_TRX WHERE " +
                        lockWaitOn(database, 0) + " LIMIT 1");
}

} // namespace testsupport
