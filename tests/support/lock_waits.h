#pragma once

// The transactions of the tests' server and their waits for locks, as the server reports them
// at the moment it is asked (SHOW ENGINE INNODB STATUS), asked by the command-line client in a
// process of its own: the barrier of two stations.
//
// information_schema.INNODB_TRX is no such barrier: the server answers it from a copy that it
// makes anew only when nobody has read it for 0.1 s. A barrier that asks in a loop faster than
// that (as it does on a quiet machine) is shown the same copy for ever, without the wait that
// began after it. Nor does a wait's start tell one wait from the next; every statement a
// session runs has a query id of its own, the same statement run again included.

#include "tests/support/mariadb_client.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// A transaction of the server.
struct ServerTransaction {
    std::int64_t session = 0; // the id of its session (information_schema.PROCESSLIST.ID)
    std::int64_t query = 0;   // the query id of the statement it runs
    std::string statement;    // the first line of that statement's text
    bool waiting = false;     // waits for a lock
    std::int64_t waitedMicroseconds = 0;
    std::string lockedTable;   // `database`.`table` of the lock it waits for
    std::int64_t rowLocks = 0; // rows it holds a lock of or waits for
};

// The tests' server (scripts/db's environment) as the client reaches it.
inline ClientLogin testServerLogin() {
    const auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value == nullptr ? "" : value);
    };
    return {{"-S", variable("VOMAR_DB_SOCKET")},
            variable("VOMAR_DB_USER"),
            variable("VOMAR_DB_PASSWORD")};
}

namespace detail {

// The text of a value as the client prints it in batch mode (\n, \t, \\ and \0 escaped).
inline std::string unescaped(const std::string& printed) {
    std::string text;
    for (std::size_t i = 0; i < printed.size(); ++i) {
        if (printed[i] != '\\' || i + 1 == printed.size()) {
            text += printed[i];
            continue;
        }
        const char next = printed[++i];
        text += next == 'n' ? '\n' : next == 't' ? '\t' : next == '0' ? '\0' : next;
    }
    return text;
}

// The number that follows `label` in `line`, or 0.
inline std::int64_t numberAfter(const std::string& line, const std::string& label) {
    const auto at = line.find(label);
    return at == std::string::npos ? 0 : std::atoll(line.c_str() + at + label.size());
}

// The `database`.`table` that follows `label` in `line`, or "".
inline std::string tableAfter(const std::string& line, const std::string& label) {
    const auto at = line.find(label);
    if (at == std::string::npos) {
        return {};
    }
    const auto start = at + label.size();
    return line.substr(start, line.find(' ', start) - start);
}

} // namespace detail

// The transactions in the server's report of its storage engine (SHOW ENGINE INNODB STATUS,
// its Status column).
inline std::vector<ServerTransaction> transactionsIn(const std::string& status) {
    std::vector<ServerTransaction> found;
    std::istringstream lines(status);
    std::string line;
    bool statementNext = false;
    bool lockNext = false;
    while (std::getline(lines, line)) {
        if (line.rfind("---TRANSACTION ", 0) == 0) {
            found.emplace_back();
            statementNext = lockNext = false;
            continue;
        }
        if (found.empty()) {
            continue;
        }
        ServerTransaction& transaction = found.back();
        if (statementNext) {
            statementNext = false;
            if (line.rfind("------- ", 0) != 0 && line.rfind("Trx read view", 0) != 0) {
                transaction.statement = line;
                continue;
            }
        }
        if (lockNext) {
            lockNext = false;
            transaction.lockedTable = detail::tableAfter(
                line, line.rfind("TABLE LOCK", 0) == 0 ? "TABLE LOCK table " : " of table ");
        } else if (const auto rows = line.find(" row lock(s)"); rows != std::string::npos) {
            // "[LOCK WAIT ]2 lock struct(s), heap size 1128, 1 row lock(s)[, undo log ...]"
            transaction.waiting = line.rfind("LOCK WAIT", 0) == 0;
            transaction.rowLocks = std::atoll(line.c_str() + line.rfind(' ', rows - 1) + 1);
        } else if (line.rfind("LOCK WAIT", 0) == 0) {
            transaction.waiting = true;
        } else if (line.find(" thread id ") != std::string::npos &&
                   line.find(", query id ") != std::string::npos) {
            transaction.session = detail::numberAfter(line, " thread id ");
            transaction.query = detail::numberAfter(line, ", query id ");
            statementNext = true;
        } else if (line.rfind("------- TRX HAS BEEN WAITING ", 0) == 0) {
            const std::int64_t waited = detail::numberAfter(line, "WAITING ");
            transaction.waitedMicroseconds =
                line.find(" us FOR ") != std::string::npos ? waited : waited * 1'000'000;
            lockNext = true;
        }
    }
    return found;
}

// The transactions of a server (the tests' own unless named) now; nullopt when it cannot be
// asked.
inline std::optional<std::vector<ServerTransaction>>
serverTransactions(const ClientLogin& server = testServerLogin()) {
    const std::string line = firstLineOfClient(server, "SHOW ENGINE INNODB STATUS");
    // Type, Name, Status.
    const auto status = line.find('\t', line.find('\t') + 1);
    if (line.empty() || status == std::string::npos) {
        return std::nullopt;
    }
    return transactionsIn(detail::unescaped(line.substr(status + 1)));
}

// The transactions that wait now for a lock of a table of `database` (the test's own: tests
// running beside it on the same server wait for their own locks), the newest statement first.
inline std::vector<ServerTransaction> lockWaitsIn(const std::string& database,
                                                  const ClientLogin& server = testServerLogin()) {
    std::string prefix = "`" + database + "`.";
    const auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    prefix = lower(prefix);
    std::vector<ServerTransaction> waits;
    for (ServerTransaction& transaction :
         serverTransactions(server).value_or(std::vector<ServerTransaction>{})) {
        if (transaction.waiting && lower(transaction.lockedTable).rfind(prefix, 0) == 0) {
            waits.push_back(std::move(transaction));
        }
    }
    std::sort(waits.begin(), waits.end(),
              [](const auto& a, const auto& b) { return a.query > b.query; });
    return waits;
}

// The newest statement that waits now for a lock of `database`'s tables, if one does.
inline std::optional<ServerTransaction> lockWaitIn(const std::string& database,
                                                   const ClientLogin& server = testServerLogin()) {
    auto waits = lockWaitsIn(database, server);
    return waits.empty() ? std::nullopt : std::optional(std::move(waits.front()));
}

// A wait told in a test's message: "session 12, query 345: UPDATE …".
inline std::string described(const std::optional<ServerTransaction>& wait) {
    return wait ? "session " + std::to_string(wait->session) + ", query " +
                      std::to_string(wait->query) + ": " + wait->statement
                : std::string("none");
}

} // namespace testsupport
