// A session's life on the server: its set-up when the connection is made (its number, its
// mark, what server it is on), each statement run once, never made anew from inside a connect;
// and its end once the connection has left it, before anything it may have run is looked for.
#include "runtime/core/runtime_lock.h"
#include "runtime/data/odbc/api.h"
#include "runtime/data/odbc/connection_timeouts.h"
#include "runtime/data/odbc/diagnostics.h"
#include "runtime/data/odbc/server_hosts.h"
#include "runtime/data/odbc/statement_log.h"
#include "runtime/data/session_statements.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>

namespace rt::data::odbc {

namespace {

// A name no other session has: the mark of one session, as the server's named locks take it.
std::string newSessionMark() {
    thread_local std::mt19937_64 numbers{std::random_device{}()};
    std::ostringstream name;
    name << "vomar.sesija." << std::hex << numbers() << numbers();
    return name.str();
}

// A block the server runs as one statement: it looks for the session in its list of sessions
// every tenth of a second, sleeping in between on the server, until the session has gone or
// `bound` has passed, and fails (SQLSTATE 45000) when the session is still there then. A
// session that has ended and is rolling back stays in the list until it is done.
std::string waitUntilSessionGone(std::int64_t session, std::chrono::milliseconds bound) {
    const std::string id = std::to_string(session);
    const std::string tenths = std::to_string(std::max<long long>(10, bound.count() / 100));
    const std::string there =
        "EXISTS (SELECT 1 FROM information_schema.PROCESSLIST WHERE ID = " + id + ")";
    return "BEGIN NOT ATOMIC DECLARE tenths INT DEFAULT 0; "
           "WHILE tenths < " +
           tenths + " AND " + there +
           " DO DO SLEEP(0.1); SET tenths = tenths + 1; END WHILE; "
           "IF " +
           there +
           " THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'session still there'; END IF; "
           "END";
}

// The seconds two readings of the server's start may differ by for one life of the server
// (each is the server's clock less its uptime, both in whole seconds).
constexpr std::int64_t startReadingSlack = 2;

std::optional<std::int64_t> numberIn(const Cell& cell) {
    if (!cell || cell->empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    const long long number = std::strtoll(cell->c_str(), &end, 10);
    return end != nullptr && *end == '\0' ? std::optional<std::int64_t>(number) : std::nullopt;
}

} // namespace

std::optional<Row> Connection::answerOnce(std::string_view sql, Diagnostic& failure) {
    const std::uint64_t generation = generation_;
    const SQLHSTMT stmt = newStatement();
    if (stmt == SQL_NULL_HSTMT) {
        failure = diagnostic();
        return std::nullopt;
    }
    StatementLog::note(sql);
    std::optional<Row> answer;
    {
        const rt::RuntimeUnlock unlock;
        const ServerWait waiting(watched_);
        SQLRETURN r = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.data())),
                                    static_cast<SQLINTEGER>(sql.size()));
        SQLSMALLINT columns = 0;
        r = ok(r) ? SQLNumResultCols(stmt, &columns) : r;
        r = ok(r) ? SQLFetch(stmt) : r;
        if (r == SQL_NO_DATA) {
            answer = Row{};
        } else if (ok(r)) {
            answer = Row{};
            for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(columns); ++c) {
                std::array<char, 256> text{};
                SQLLEN indicator = 0;
                SQLGetData(stmt, c, SQL_C_CHAR, text.data(), text.size(), &indicator);
                answer->push_back(indicator == SQL_NULL_DATA ? Cell{} : Cell{text.data()});
            }
        }
    }
    if (!answer) {
        failure = diagnose(SQL_HANDLE_STMT, stmt);
        noteIfTransactionEnded(failure);
    }
    releaseStatement(stmt, generation);
    return answer;
}

bool Connection::setUpSession(bool mustBeReady, Diagnostic& failure) {
    // A statement that is not a SET, a SHOW or a SELECT without tables, and changes nothing on
    // a new session: a cluster's node that is not ready for use refuses it (1047), as it
    // refuses the program's statements.
    if (mustBeReady && !executeOnce("ROLLBACK", failure)) {
        return false;
    }
    if (readUncommitted_ &&
        !executeOnce("SET SESSION TRANSACTION ISOLATION LEVEL READ UNCOMMITTED", failure)) {
        return false;
    }
    if (!readSessionFacts(failure)) {
        return false;
    }
    // The program's own settings of a session (who works at the station): no session runs
    // without them.
    for (const std::string& statement : sessionStatements()) {
        if (!executeOnce(statement, failure)) {
            return false;
        }
    }
    if (!goesToServerList(connectionString_)) {
        return true;
    }
    // On a list of servers: which server the connection reached (host and port, as the server
    // names itself); an abandoned session is ended only on its own server.
    const auto server = answerOnce("SELECT CONCAT(@@hostname, ':', @@port)", failure);
    if (server && !server->empty() && (*server)[0]) {
        server_ = *(*server)[0];
    }
    return server || !lostConnection(failure);
}

bool Connection::readSessionFacts(Diagnostic& failure) {
    // The session holds a named lock of its own for as long as it lives. The server lets a
    // session's named locks go only once it has rolled back what the session left open, so
    // another session that asks for the same lock is let in exactly when this one is gone.
    // Asked with it: the session's number, whether the server is a node of a synchronous
    // cluster (see failure_kind.h: a deadlock there leaves the session), and when the server
    // started (a number of another life of the server names another session).
    const std::string mark = newSessionMark();
    const auto answer =
        answerOnce("SELECT GET_LOCK('" + mark +
                       "',0), CONNECTION_ID(), @@wsrep_on, UNIX_TIMESTAMP() - "
                       "(SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS "
                       "WHERE VARIABLE_NAME = 'UPTIME')",
                   failure);
    if (!answer) {
        return !lostConnection(failure);
    }
    if (answer->size() == 4) {
        sessionMark_ = (*answer)[0] == "1" ? std::optional(mark) : std::nullopt;
        sessionId_ = sessionId_ ? sessionId_ : numberIn((*answer)[1]);
        clusterNode_ = (*answer)[2] == "1";
        serverStarted_ = numberIn((*answer)[3]);
    }
    return true;
}

bool Connection::endUnmarkedSession(const AbandonedSession& left) {
    // Without its mark the session is known by its number alone, which names another session
    // once the server has started anew: it is ended only when the server is in the same life
    // as when the session was made; in another, the session ended with the restart.
    if (!left.serverStarted || !serverStarted_) {
        return false; // which session the number names cannot be told
    }
    if (std::llabs(*serverStarted_ - *left.serverStarted) > startReadingSlack) {
        return true;
    }
    // The server itself waits until the session has gone from its list of sessions, for as
    // long as a connection may take to be made: one statement, which fails when the session
    // is still there then (its outcome unknown).
    const std::string id = std::to_string(left.id);
    Diagnostic ignored; // a session that has ended already is not there to end
    executeOnce("KILL CONNECTION " + id, ignored);
    return executeOnce(waitUntilSessionGone(left.id, connectionTimeouts().login), ignored);
}

bool Connection::endAbandonedSession(const AbandonedSession& left) {
    // A statement whose reply was lost may still run on the server (waiting for a row that
    // another station holds, say) and land after a check found nothing. The session is ended
    // first, which rolls back whatever it had not finished; only then is anything looked for.
    if (!left.mark) {
        return endUnmarkedSession(left);
    }
    // The session is ended only while it is the one that holds its mark (the server may have
    // started again meanwhile and given its number to another session), and then waited for
    // by asking for the mark: the server answers when the session has gone.
    const std::string& mark = *left.mark;
    Diagnostic failure;
    const auto holding = answerOnce("SELECT IS_USED_LOCK('" + mark + "')", failure);
    if (!holding || holding->empty()) {
        return false;
    }
    if (!(*holding)[0]) {
        return true; // gone already, and with it what it ran
    }
    if (*(*holding)[0] == std::to_string(left.id)) {
        executeOnce("KILL CONNECTION " + std::to_string(left.id), failure);
    }
    const auto seconds = std::max<long long>(1, connectionTimeouts().login.count());
    const auto taken =
        answerOnce("SELECT GET_LOCK('" + mark + "'," + std::to_string(seconds) + ")", failure);
    if (!taken || taken->empty() || (*taken)[0] != "1") {
        return false;
    }
    executeOnce("DO RELEASE_LOCK('" + mark + "')", failure);
    return true;
}

void Connection::settleAbandonedSessions() {
    // Each session left is ended on its own server; one on another server of a list is kept as
    // one that may still run, and tried again when a connection reaches its server.
    for (AbandonedSession& left : abandoned_) {
        if (left.server == server_) {
            left.mayStillRun = !endAbandonedSession(left);
        }
    }
    std::erase_if(abandoned_, [](const AbandonedSession& left) { return !left.mayStillRun; });
}

bool Connection::abandonedMayRun() const {
    return std::any_of(abandoned_.begin(), abandoned_.end(),
                       [](const AbandonedSession& left) { return left.mayStillRun; });
}

bool Connection::abandonedMayRunHere() const {
    return std::any_of(abandoned_.begin(), abandoned_.end(), [&](const AbandonedSession& left) {
        return left.mayStillRun && left.server == server_;
    });
}

} // namespace rt::data::odbc
