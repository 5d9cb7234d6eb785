// Recovery after a lost reply: which failures mean the connection is gone, making it anew when
// no transaction is lost with it, and a statement following its connection to the new one. A
// statement that may change data is never run again after its reply was lost; only a read is.
#include "runtime/core/error.h"
#include "runtime/data/odbc/api.h"
#include "runtime/data/odbc/connection_timeouts.h"
#include "runtime/data/odbc/diagnostics.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <sstream>
#include <string>

namespace rt::data::odbc {

void Connection::readSessionId() {
    Statement id(shared_from_this());
    Row row;
    bool failed = false;
    if (id.executeDirect("SELECT CONNECTION_ID()") && id.fetch(row, failed) && !row.empty() &&
        row[0]) {
        sessionId_ = std::stoll(*row[0]);
    }
    id.closeCursor();
}

namespace {

// A name no other session has: the mark of one session, as the server's named locks take it.
std::string newSessionMark() {
    thread_local std::mt19937_64 numbers{std::random_device{}()};
    std::ostringstream name;
    name << "vomar.sesija." << std::hex << numbers() << numbers();
    return name.str();
}

// The first cell of a one-row answer, or nothing when the statement failed or gave none.
std::optional<std::string> answerOf(Statement& statement, std::string_view sql) {
    Row row;
    bool failed = false;
    std::optional<std::string> answer;
    if (statement.executeDirect(sql) && statement.fetch(row, failed) && !row.empty()) {
        answer = row[0].value_or(std::string());
    }
    statement.closeCursor();
    return answer;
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

} // namespace

void Connection::takeSessionMark() {
    // The session holds a named lock of its own for as long as it lives. The server lets a
    // session's named locks go only once it has rolled back what the session left open, so
    // another session that asks for the same lock is let in exactly when this one is gone.
    const std::string mark = newSessionMark();
    Statement take(shared_from_this());
    if (answerOf(take, "SELECT GET_LOCK('" + mark + "',0)") == "1") {
        sessionMark_ = mark;
    }
}

void Connection::readServer() {
    Statement server(shared_from_this());
    if (auto name = answerOf(server, "SELECT CONCAT(@@hostname, ':', @@port)")) {
        server_ = std::move(*name);
    }
}

bool Connection::endAbandonedSession(std::int64_t abandoned,
                                     const std::optional<std::string>& mark) {
    // A statement whose reply was lost may still run on the server (waiting for a row that
    // another station holds, say) and land after a check found nothing. The session is ended
    // first, which rolls back whatever it had not finished; only then is anything looked for.
    const std::string id = std::to_string(abandoned);
    if (!mark) {
        // Without its mark the session is ended, and the server itself waits until it has gone
        // from its list of sessions, for as long as a connection may take to be made: one
        // statement, which fails when the session is still there then (its outcome unknown).
        Diagnostic ignored; // a session that has ended already is not there to end
        executeOnce("KILL CONNECTION " + id, ignored);
        return executeOnce(waitUntilSessionGone(abandoned, connectionTimeouts().login), ignored);
    }
    // The session is ended only while it is the one that holds its mark (the server may have
    // started again meanwhile and given its number to another session), and then waited for
    // by asking for the mark: the server answers when the session has gone.
    Statement holder(shared_from_this());
    const auto holding = answerOf(holder, "SELECT IS_USED_LOCK('" + *mark + "')");
    if (!holding) {
        return false;
    }
    if (holding->empty()) {
        return true; // gone already, and with it what it ran
    }
    if (*holding == id) {
        Diagnostic ignored;
        executeOnce("KILL CONNECTION " + id, ignored);
    }
    const auto seconds = std::max<long long>(1, connectionTimeouts().login.count());
    Statement wait(shared_from_this());
    const auto taken =
        answerOf(wait, "SELECT GET_LOCK('" + *mark + "'," + std::to_string(seconds) + ")");
    if (taken != "1") {
        return false;
    }
    Diagnostic ignored;
    executeOnce("DO RELEASE_LOCK('" + *mark + "')", ignored);
    return true;
}

bool Connection::lostConnection(const Diagnostic& d) {
    switch (d.nativeCode) {
    case 2006: // server has gone away
    case 2013: // lost connection during query
    case 2055: // lost connection (system error)
    case 1927: // connection was killed
    case 5013: // read error on the network
    case 5014: // write error on the network
        return true;
    default:
        return d.state == "08S01" || d.state == "08003" || d.state == "08007";
    }
}

bool Connection::recoverAfter(const Diagnostic& d) {
    // A call on a connection that has died may leave no diagnostic, or one of its own: the
    // connection tells.
    if (!lostConnection(d) && alive()) {
        return false;
    }
    if (state_.inTransaction()) {
        state_.lostTransaction();
        return false;
    }
    return reconnect();
}

bool onlyReads(std::string_view sql) {
    std::size_t at = 0;
    while (at < sql.size() && (sql[at] == ' ' || sql[at] == '\t' || sql[at] == '\n' ||
                               sql[at] == '\r' || sql[at] == '(')) {
        ++at;
    }
    std::string word;
    while (at < sql.size() && word.size() < 8 &&
           ((sql[at] >= 'a' && sql[at] <= 'z') || (sql[at] >= 'A' && sql[at] <= 'Z'))) {
        word += static_cast<char>(sql[at] >= 'a' ? sql[at] - 'a' + 'A' : sql[at]);
        ++at;
    }
    if (word == "SELECT") {
        // A locking read belongs to a transaction, which a lost connection has ended anyway.
        return true;
    }
    return word == "SHOW" || word == "SET" || word == "DESCRIBE" || word == "EXPLAIN";
}

bool Statement::follow() {
    if (!connection_->usable()) {
        failure_ = connection_->explain({});
        return false;
    }
    // A connection made anew may have gone as well by now: one more try then.
    for (int attempt = 0; generation_ != connection_->generation() || needsPrepare(); ++attempt) {
        if (generation_ != connection_->generation()) {
            // Of a connection handle that was replaced: its closing goes to the session left,
            // never to this one's transaction, and the last one frees the old handle.
            connection_->freeStatement(stmt_, generation_);
        } else {
            // Its prepare failed: given back as any other (kept while a transaction is open).
            connection_->releaseStatement(stmt_, generation_);
        }
        columnsBound_ = false;
        block_.clear();
        blockState_ = BlockState::Unset;
        generation_ = connection_->generation();
        stmt_ = connection_->newStatement();
        if (stmt_ == SQL_NULL_HSTMT) {
            setErrorFrom(connection_->diagnostic());
            return false;
        }
        used_ = !prepared_.empty();
        if (prepared_.empty() || prepareHandle()) {
            return true;
        }
        if (attempt > 0 || !connection_->recoverAfter(failure_)) {
            setErrorFrom(connection_->explain(failure_));
            return false;
        }
    }
    return true;
}

bool Statement::prepareHandle() {
    const ServerWait waiting(connection_->watched()); // the server prepares the statement
    if (ok(SQLPrepare(stmt_, reinterpret_cast<SQLCHAR*>(prepared_.data()),
                      static_cast<SQLINTEGER>(prepared_.size())))) {
        unprepared_ = false;
        return true;
    }
    // The handle holds no statement now; executing it would be out of sequence (HY010). The
    // next use takes a new handle and prepares the text again (see follow()).
    unprepared_ = true;
    failure_ = diagnostic();
    return false;
}

namespace {

// The server's answer to a prepared statement it does not know (any more).
constexpr long unknownPreparedStatement = 1243;
constexpr long deadlockCode = 1213;

} // namespace

bool Statement::prepareAgain() {
    // The statement never ran: the server had let its prepared form go (a cluster's node does
    // when it ends a transaction that a replicated one met). Prepared again on the same
    // connection, it runs as written from now on.
    if (!freshHandleInTransaction()) {
        return false;
    }
    columnsBound_ = false;
    return prepareHandle();
}

bool Statement::runRecovering(std::string_view sql, const std::function<bool()>& run) {
    replyLost_ = false;
    if (!follow()) {
        return false;
    }
    if (!onlyReads(sql)) {
        connection_->noteWrite();
    }
    if (run()) {
        return true;
    }
    if (failure_.nativeCode == unknownPreparedStatement && !prepared_.empty() && prepareAgain()) {
        if (!connection_->inTransaction()) {
            if (run()) {
                return true;
            }
        } else {
            // A node of a cluster lets a transaction's prepared statements go when it ends the
            // transaction for a replicated one that met it, and may say no more than this: the
            // transaction is taken as ended by a deadlock and run again whole by its save.
            failure_ = {"40001", deadlockCode, failure_.message};
            connection_->noteIfTransactionEnded(failure_);
        }
    }
    const bool inTransaction = connection_->inTransaction();
    const bool madeAnew = connection_->recoverAfter(failure_);
    if (!madeAnew && !inTransaction && !onlyReads(sql) && connection_->state().broken()) {
        // Lost, and the server cannot be reached again now: the write may have run.
        replyLost_ = true;
        setErrorFrom(connection_->explain(failure_));
        return false;
    }
    if (madeAnew) {
        // The statement may have run before the reply was lost: only a read runs again.
        if (!onlyReads(sql)) {
            replyLost_ = true;
            setErrorFrom(failure_);
            return false;
        }
        if (!follow()) {
            return false;
        }
        if (run()) {
            return true;
        }
    }
    setErrorFrom(connection_->explain(failure_));
    return false;
}

} // namespace rt::data::odbc
