// A connection to the server: making it, making it anew in place when it was lost, whether it
// lives, and the statements it runs by itself.
#include "runtime/core/error.h"
#include "runtime/core/runtime_lock.h"
#include "runtime/core/server_errors.h"
#include "runtime/core/user_turn.h"
#include "runtime/data/connection_failure.h"
#include "runtime/data/failure_kind.h"
#include "runtime/data/odbc/api.h"
#include "runtime/data/odbc/connection_socket.h"
#include "runtime/data/odbc/connection_timeouts.h"
#include "runtime/data/odbc/connects_in_flight.h"
#include "runtime/data/odbc/diagnostics.h"
#include "runtime/data/odbc/environment.h"
#include "runtime/data/odbc/server_hosts.h"
#include "runtime/data/odbc/statement_log.h"

#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace rt::data::odbc {

Connection::Connection(std::shared_ptr<Environment> env, SQLHDBC dbc, std::string connectionString,
                       bool readUncommitted)
    : env_(std::move(env)), dbc_(dbc), connectionString_(std::move(connectionString)),
      readUncommitted_(readUncommitted) {}

Connection::~Connection() {
    if (dbc_ == SQL_NULL_HDBC && replaced_.empty()) {
        return; // given to the connection that it was made for, or never made
    }
    if (dbc_ != SQL_NULL_HDBC && state_.inTransaction()) {
        const rt::RuntimeUnlock unlock;
        const ServerWait waiting(watched_);
        SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
    }
    for (const HeldStatement& held : heldStatements_) {
        SQLFreeHandle(SQL_HANDLE_STMT, held.stmt);
    }
    // Every statement has ended (each holds the connection), so no handle is left on these.
    if (dbc_ != SQL_NULL_HDBC) {
        giveUp(dbc_);
    }
    for (const Replaced& old : replaced_) {
        giveUp(old.dbc);
    }
}

void Connection::change(ConnectionEvent event, ConnectionFacts facts) {
    state_.apply(event, std::move(facts));
}

bool Connection::reconnect() {
    const auto fresh = connect(connectionString_, readUncommitted_);
    if (!fresh) {
        // The error says why; later statements say the same until a connect succeeds.
        const std::string code = rt::fileErrorCode();
        const long native = std::atol(code.c_str());
        change(
            ConnectionEvent::ConnectFailed,
            ConnectionFacts::failedConnect(
                Diagnostic{native != 0 ? "08001" : code, native, rt::fileError()}, rt::userTurn()));
        return false;
    }
    watched_ = std::move(fresh->watched_);
    // The session left is kept with what tells it apart: a lost outcome is looked for only once
    // it is seen ended. Made anew on another server of a list, its number means another
    // session there, which is not this connection's to end.
    if (sessionId_) {
        abandoned_.push_back({*sessionId_, sessionMark_, serverStarted_, server_, true});
    }
    sessionId_ = fresh->sessionId_;
    sessionMark_ = fresh->sessionMark_;
    serverStarted_ = fresh->serverStarted_;
    server_ = fresh->server_;
    clusterNode_ = fresh->clusterNode_;
    // The new object gives its handle away (its own statements have all ended).
    replaceHandle(std::exchange(fresh->dbc_, SQLHDBC{}));
    change(ConnectionEvent::Reconnected);
    noTokenTable_ = false;
    settleAbandonedSessions();
    return true;
}

bool Connection::usable() {
    if (!state_.broken()) {
        return true;
    }
    if (state_.mayConnectIn(rt::userTurn()) && reconnect()) {
        return true;
    }
    setErrorFrom(state_.brokenBy());
    return false;
}

bool Connection::renew() {
    if (state_.inTransaction()) {
        return false; // the transaction's work would go with it
    }
    if (state_.broken()) {
        return usable();
    }
    if (alive()) {
        return true;
    }
    if (reconnect()) {
        return true;
    }
    setErrorFrom(state_.brokenBy());
    return false;
}

void Connection::noteIfTransactionEnded(const Diagnostic& d) {
    // A statement's failure that leaves its transaction other than its caller wrote it: a
    // deadlock (the server rolled the whole transaction back; what follows would run in a new
    // one), a lock wait timeout (the statement was undone, the rest kept), a prepared statement
    // a cluster's node let go with the transaction it ended.
    if (!state_.inTransaction() || state_.endedBy()) {
        return;
    }
    const Response response = responseTo(classify(d.state, d.nativeCode), FailedAt::Inside);
    if (response == Response::TransactionEnded || response == Response::TransactionEndedOnNode ||
        response == Response::TransactionEndedUnseen) {
        const bool leave = response == Response::TransactionEndedUnseen ||
                           (response == Response::TransactionEndedOnNode && clusterNode_);
        change(ConnectionEvent::ServerEnded, ConnectionFacts::because(d, leave));
    }
}

Diagnostic Connection::explain(const Diagnostic& d) {
    if (state_.broken()) {
        return state_.brokenBy();
    }
    noteIfTransactionEnded(d);
    if (d.nativeCode == 0 && !lostConnection(d) && !alive()) {
        return Diagnostic{"08S01", 2013, rt::serverErrorText(2013, {}).value_or(std::string())};
    }
    return d;
}

namespace {

struct MadeHandle {
    SQLHDBC dbc = SQL_NULL_HDBC;
    NewSocket found; // the connection's socket, when it was looked for
};

// Makes a connection handle; SQL_NULL_HDBC with the error set on failure. With `watched`, the
// replies have no timeout and the connection's socket is looked for, for the session watch.
// `kind` says whether the connect runs beside others or alone.
MadeHandle connectHandle(Environment& env, const std::string& connectionString,
                         const ConnectionTimeouts& timeouts, bool watched,
                         ConnectInFlight::Kind kind) {
    const std::string attributes = connectionString + timeoutAttributes(timeouts, !watched);
    MadeHandle made;
    SQLHDBC& dbc = made.dbc;
    // The driver manager leaves threads to the driver, which guards what its connections share,
    // so connects run side by side, each waiting for its own server only; a thread waiting here
    // or for the server does not hold the runtime lock.
    const rt::RuntimeUnlock unlock;
    const ConnectInFlight connecting(kind);
    if (!ok(SQLAllocHandle(SQL_HANDLE_DBC, env.handle(), &dbc))) {
        rt::setFileSystemError("HY001", "cannot allocate an ODBC connection");
        return {};
    }
    SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT,
                      reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeouts.login.count())),
                      0);
    const OpenSockets before = watched ? openStreamSockets() : OpenSockets{};
    SQLCHAR out[1024];
    SQLSMALLINT outLength = 0;
    const SQLRETURN r = SQLDriverConnect(
        dbc, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(attributes.c_str())),
        static_cast<SQLSMALLINT>(attributes.size()), out, sizeof out, &outLength,
        SQL_DRIVER_NOPROMPT);
    if (!ok(r)) {
        setErrorFrom(diagnose(SQL_HANDLE_DBC, dbc));
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        return {};
    }
    if (watched) {
        // Told after the sockets are listed: a connect that began before the list is counted.
        const OpenSockets after = openStreamSockets();
        made.found = theNewSocket(before, after, connecting.overlapped());
    }
    return made;
}

// The server's number of the session (CONNECTION_ID()), asked under the watch; 0 with
// `failure` set when the server did not tell it.
std::int64_t sessionIdOf(SQLHDBC dbc, const std::shared_ptr<WatchedSession>& watched,
                         Diagnostic& failure) {
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!ok(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt))) {
        failure = diagnose(SQL_HANDLE_DBC, dbc);
        return 0;
    }
    static constexpr std::string_view sql = "SELECT CONNECTION_ID()";
    std::int64_t id = 0;
    {
        const rt::RuntimeUnlock unlock;
        const ServerWait waiting(watched);
        SQLBIGINT value = 0;
        SQLLEN indicator = 0;
        if (ok(SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.data())),
                             static_cast<SQLINTEGER>(sql.size()))) &&
            ok(SQLFetch(stmt)) &&
            ok(SQLGetData(stmt, 1, SQL_C_SBIGINT, &value, sizeof value, &indicator))) {
            id = value;
        }
    }
    if (id == 0) {
        failure = diagnose(SQL_HANDLE_STMT, stmt);
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return id;
}

} // namespace

std::shared_ptr<Connection> Connection::connectOnce(const std::string& server,
                                                    const std::string& connectionString,
                                                    bool readUncommitted, bool mustBeReady) {
    // A session whose set-up lost its connection ran nothing of the program's: it is given
    // up, and one new session is tried in its place. Never more: a connect does not go on
    // making connections while the network takes each one away.
    bool lost = false;
    auto made = connectTo(server, connectionString, readUncommitted, mustBeReady, lost);
    if (!made && lost) {
        made = connectTo(server, connectionString, readUncommitted, mustBeReady, lost);
    }
    return made;
}

std::shared_ptr<Connection> Connection::connect(const std::string& connectionString,
                                                bool readUncommitted) {
    const std::vector<std::string> servers = oneServerEach(connectionString);
    if (servers.empty()) {
        return connectOnce(connectionString, connectionString, readUncommitted, false);
    }
    // A list of servers: the first in its order that answers and is ready for use. The driver's
    // own list passes over only a server that cannot be reached; a node of a cluster that takes
    // the connection but refuses its statements (not yet in the cluster's primary part, or
    // told to refuse them) would be taken, and every statement there would fail. With none
    // ready, the error is that of the last server asked.
    for (const std::string& server : servers) {
        if (auto made = connectOnce(server, connectionString, readUncommitted, true)) {
            return made;
        }
    }
    return nullptr;
}

std::shared_ptr<Connection> Connection::connectTo(const std::string& server,
                                                  const std::string& connectionString,
                                                  bool readUncommitted, bool mustBeReady,
                                                  bool& lostInSetUp) {
    lostInSetUp = false;
    auto env = Environment::shared();
    const ConnectionTimeouts timeouts = connectionTimeouts();
    // With a reply timeout the session watch looks after the waits. A connection whose socket
    // was among several new ones while another connect ran is made again alone, where its socket
    // is certain; one whose socket cannot be told even so has its replies limited by the driver.
    const bool watched = timeouts.reply.count() > 0;
    MadeHandle made = connectHandle(*env, server, timeouts, watched, ConnectInFlight::Kind::Beside);
    if (made.dbc != SQL_NULL_HDBC && made.found.ambiguous) {
        giveUp(made.dbc);
        made = connectHandle(*env, server, timeouts, watched, ConnectInFlight::Kind::Alone);
    }
    if (made.dbc != SQL_NULL_HDBC && watched && !made.found.socket) {
        giveUp(made.dbc);
        made = connectHandle(*env, server, timeouts, false, ConnectInFlight::Kind::Beside);
    }
    if (made.dbc == SQL_NULL_HDBC) {
        return nullptr;
    }
    noteServerReached();
    std::shared_ptr<Connection> connection(
        new Connection(std::move(env), made.dbc, connectionString, readUncommitted));
    Diagnostic failure;
    if (made.found.socket) {
        // The watch asks about the session on its own server, never on another of a list.
        connection->watched_ = watchSession(*made.found.socket, server, timeouts);
        const std::int64_t id = sessionIdOf(made.dbc, connection->watched_, failure);
        if (id == 0) {
            lostInSetUp = lostConnection(failure);
            setErrorFrom(failure);
            return nullptr;
        }
        connection->watched_->setSessionId(id);
        connection->sessionId_ = id;
    }
    if (!connection->setUpSession(mustBeReady, failure)) {
        lostInSetUp = lostConnection(failure);
        setErrorFrom(failure);
        return nullptr;
    }
    return connection;
}

std::shared_ptr<Connection> Connection::lasting(const std::string& connectionString,
                                                bool readUncommitted) {
    if (auto made = connect(connectionString, readUncommitted)) {
        return made;
    }
    std::shared_ptr<Connection> broken(
        new Connection(Environment::shared(), SQL_NULL_HDBC, connectionString, readUncommitted));
    const int code = rt::errorCode();
    const std::string fileCode = rt::fileErrorCode();
    const std::string fileText = rt::fileError();
    const long native = std::atol(fileCode.c_str());
    broken->change(
        ConnectionEvent::ConnectFailed,
        ConnectionFacts::failedConnect(
            Diagnostic{native != 0 ? "08001" : fileCode, native, fileText}, rt::userTurn()));
    rt::setError(code, fileCode, fileText);
    return broken;
}

Diagnostic Connection::diagnostic() const {
    return diagnose(SQL_HANDLE_DBC, dbc_);
}

bool Connection::alive() const {
    if (dbc_ == SQL_NULL_HDBC || state_.broken()) {
        return false;
    }
    SQLUINTEGER dead = SQL_CD_FALSE;
    const rt::RuntimeUnlock unlock; // the driver asks the server
    const ServerWait waiting(watched_);
    return ok(SQLGetConnectAttr(dbc_, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) &&
           dead != SQL_CD_TRUE;
}

bool Connection::execute(std::string_view sql) {
    if (!usable()) {
        return false;
    }
    if (!onlyReads(sql)) {
        noteWrite();
    }
    Diagnostic failure;
    if (executeOnce(sql, failure)) {
        return true;
    }
    if (recoverAfter(failure) && onlyReads(sql) && executeOnce(sql, failure)) {
        return true;
    }
    setErrorFrom(explain(failure));
    return false;
}

bool Connection::executeOnce(std::string_view sql, Diagnostic& failure) {
    const std::uint64_t generation = generation_;
    const SQLHSTMT stmt = newStatement();
    if (stmt == SQL_NULL_HSTMT) {
        failure = diagnostic();
        return false;
    }
    StatementLog::note(sql);
    SQLRETURN r;
    {
        rt::RuntimeUnlock unlock;
        const ServerWait waiting(watched_);
        r = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.data())),
                          static_cast<SQLINTEGER>(sql.size()));
    }
    const bool success = ok(r) || r == SQL_NO_DATA;
    if (!success) {
        failure = diagnose(SQL_HANDLE_STMT, stmt);
        // Whatever the caller makes of it (the commit's own statements pass some failures
        // over), a failure that ended the transaction is the transaction's.
        noteIfTransactionEnded(failure);
    }
    releaseStatement(stmt, generation);
    return success;
}

} // namespace rt::data::odbc
