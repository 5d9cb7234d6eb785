/*
 * Wraps ODBC access to a database server. Connections share one process-wide environment and
 * report failures through the runtime's error state rather than through exceptions. A Connection
 * tracks its state (connected, in a transaction, transaction lost, broken) and a generation number
 * that grows on every reconnect. Each Statement records the generation its handle was made under,
 * and follow() rebuilds and re-prepares that handle once the connection has moved on. Runs go
 * through runRecovering, which repeats a run on a new connection only for statements that only
 * read; blocking ODBC calls release the runtime lock while they wait.
 */
#include "runtime/data/odbc/api.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/runtime_lock.h"
#include "runtime/core/server_errors.h"
#include "runtime/core/user_turn.h"
#include "runtime/data/connection_failure.h"
#include "runtime/data/odbc/connection_timeouts.h"
#include "runtime/data/odbc/owner.h"
#include "runtime/data/odbc/statement_log.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>

namespace rt::data::odbc {

namespace {

bool ok(SQLRETURN r) {
    return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO;
}

Diagnostic diagnose(SQLSMALLINT type, SQLHANDLE handle) {
    Diagnostic d;
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLCHAR message[1024] = {};
    SQLSMALLINT length = 0;
    // Only the first diagnostic record is read, and the driver cuts a message longer than the
    // 1024-byte buffer.
    if (ok(SQLGetDiagRec(type, handle, 1, state, &native, message, sizeof message, &length))) {
        d.state = reinterpret_cast<const char*>(state);
        d.nativeCode = native;
        d.message = reinterpret_cast<const char*>(message);
    } else {
        // The driver cannot hand over the message (a text it fails to convert, such as a
        // duplicated key value in the table's character set): the state and the server's
        // code still tell what happened.
        d.state = "HY000";
        d.message = "ODBC call failed without a diagnostic";
        SQLCHAR field[6] = {};
        SQLSMALLINT fieldLength = 0;
        if (ok(SQLGetDiagField(type, handle, 1, SQL_DIAG_SQLSTATE, field, sizeof field,
                               &fieldLength))) {
            d.state = reinterpret_cast<const char*>(field);
        }
        if (ok(SQLGetDiagField(type, handle, 1, SQL_DIAG_NATIVE, &native, 0, nullptr)) &&
            native != 0) {
            d.nativeCode = native;
            // With no message text to be had, the SQLSTATE becomes the message, so the error still
            // carries some text.
            d.message = "SQLSTATE " + d.state;
        }
    }
    // The server's common errors read in the person's words; a duplicate key keeps the
    // server's text, which names the key (Failure says it in words).
    if (d.nativeCode != 1062 && d.nativeCode != 1586) {
        // For other numbers, serverErrorText may supply the runtime's own wording; when it gives
        // nothing, the driver's message stays.
        if (auto text = rt::serverErrorText(d.nativeCode, d.message)) {
            d.message = std::move(*text);
        }
    }
    return d;
}

} // namespace

void setErrorFrom(const Diagnostic& d) {
    // Duplicate-key numbers become CreatesDuplicateKey. Anything else becomes a file-system error
    // keyed by the server's number, or by the SQLSTATE when the number is 0, as in the runtime's
    // own diagnostics with 08S01.
    switch (d.nativeCode) {
    case 1062: // ER_DUP_ENTRY
    case 1586: // ER_DUP_ENTRY_WITH_KEY_NAME
        rt::setError(rt::error::CreatesDuplicateKey, std::to_string(d.nativeCode), d.message);
        return;
    default:
        rt::setFileSystemError(d.nativeCode != 0 ? std::to_string(d.nativeCode) : d.state,
                               d.message);
        return;
    }
}

// ---- environment ----------------------------------------------------------------------

class Environment {
public:
    Environment() {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_);
        // ODBC 3 behaviour is declared on the environment before any connection handle is
        // allocated on it.
        SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    }
    ~Environment() { SQLFreeHandle(SQL_HANDLE_ENV, env_); }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;
    SQLHENV handle() const { return env_; }

    // Only a weak_ptr is kept, so the environment lives while some Connection holds it and is
    // freed after the last one goes; the next connect makes a fresh one. The mutex makes the check
    // and the creation one step across threads.
    static std::shared_ptr<Environment> shared() {
        static std::mutex mutex;
        static std::weak_ptr<Environment> current;
        std::lock_guard lock(mutex);
        auto env = current.lock();
        if (!env) {
            env = std::make_shared<Environment>();
            current = env;
        }
        return env;
    }

    // Held while a connection is made or given up.
    static std::mutex& handleMutex() {
        // A function-local static, built on first use and shared by every connect and disconnect.
        static std::mutex mutex;
        return mutex;
    }

private:
    SQLHENV env_ = SQL_NULL_HENV;
};

// ---- connection -----------------------------------------------------------------------

namespace {

// What a lost connection tells, in the person's words, under the SQLSTATE of a lost
// connection (a server's number would be read as its common text).
Diagnostic lostTransaction() {
    // Native code 0 makes setErrorFrom file it under 08S01 with this text, and lostConnection
    // still recognises it by that state.
    return Diagnostic{"08S01", 0,
                      rt::utf8ToCp1250("Veza s poslužiteljem baze podataka je prekinuta; "
                                       "promjene započetog upisa nisu spremljene.")};
}

Diagnostic commitNotKept() {
    return Diagnostic{"08S01", 0,
                      rt::utf8ToCp1250("Veza s poslužiteljem baze podataka prekinuta je prije "
                                       "potvrde upisa; poslužitelj promjene nije spremio.")};
}

Diagnostic commitUnknown() {
    // Its SQLSTATE is commitOutcomeUnknownState rather than 08S01, which sets an unknown commit
    // outcome apart from commitNotKept.
    return Diagnostic{std::string(commitOutcomeUnknownState), 0,
                      rt::utf8ToCp1250("Veza s poslužiteljem baze podataka prekinuta je prije "
                                       "potvrde upisa; nije moguće provjeriti je li poslužitelj "
                                       "promjene spremio.")};
}

} // namespace

Connection::Connection(std::shared_ptr<Environment> env, SQLHDBC dbc, std::string connectionString,
                       bool readUncommitted)
    : env_(std::move(env)), dbc_(dbc), connectionString_(std::move(connectionString)),
      readUncommitted_(readUncommitted) {}

// An object whose handle reconnect took, and which has no retired handles, has nothing to free. An
// open transaction is rolled back first. Handles retired by earlier reconnects are freed only
// here, with the runtime lock released and the handle mutex held, as in connectHandle.
Connection::~Connection() {
    if (dbc_ == SQL_NULL_HDBC && retired_.empty()) {
        return; // given to the connection that it was made for, or never made
    }
    if (dbc_ != SQL_NULL_HDBC && state_.inTransaction()) {
        SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
    }
    const rt::RuntimeUnlock unlock;
    const std::lock_guard disconnecting(Environment::handleMutex());
    if (dbc_ != SQL_NULL_HDBC) {
        SQLDisconnect(dbc_);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    }
    for (const SQLHDBC old : retired_) {
        SQLDisconnect(old);
        SQLFreeHandle(SQL_HANDLE_DBC, old);
    }
}

// The server's client-side error numbers are checked first, then the SQLSTATEs for a communication
// failure (08S01), a connection not open (08003) and an unknown transaction outcome (08007).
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

// On failure the connection is marked broken for this user turn with the error that connect left.
// On success the old handle goes to retired_ rather than being freed, so statement handles made on
// it can still be freed by their Statements, and generation_ grows so those Statements rebuild
// themselves.
bool Connection::reconnect() {
    const auto fresh = connect(connectionString_, readUncommitted_);
    if (!fresh) {
        // The error says why; later statements say the same until a connect succeeds.
        const std::string code = rt::fileErrorCode();
        // A file code "2003" gives 2003, treated as the server's number and filed under 08001
        // (cannot connect); "HYT00" gives 0 and stays the SQLSTATE.
        const long native = std::atol(code.c_str());
        state_.broke(Diagnostic{native != 0 ? "08001" : code, native, rt::fileError()},
                     rt::userTurn());
        witness_.reset();
        return false;
    }
    if (dbc_ != SQL_NULL_HDBC) {
        retired_.push_back(dbc_);
    }
    dbc_ = std::exchange(fresh->dbc_, SQLHDBC{}); // the new object gives its handle away
    ++generation_;
    state_.connected();
    witness_.reset();
    return true;
}

bool Connection::usable() {
    if (!state_.broken()) {
        return true;
    }
    // Whether a new attempt is allowed in this user turn is state_'s decision; otherwise the
    // failure that broke the connection is reported again.
    if (state_.mayConnectIn(rt::userTurn()) && reconnect()) {
        return true;
    }
    setErrorFrom(state_.brokenBy());
    return false;
}

// Refuses inside a transaction. It goes through usable() when the connection is already broken,
// does nothing when the driver reports the link alive, and otherwise reconnects.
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

// A broken connection reports what broke it. A failure with no server number and no lost-link
// state, on a connection the driver reports dead, is reported as the server's 2013 (lost
// connection during query).
Diagnostic Connection::explain(const Diagnostic& d) const {
    if (state_.broken()) {
        return state_.brokenBy();
    }
    if (d.nativeCode == 0 && !lostConnection(d) && !alive()) {
        return Diagnostic{"08S01", 2013, rt::serverErrorText(2013, {}).value_or(std::string())};
    }
    return d;
}

// Returns true only when a new connection is now in place. Inside a transaction it never
// reconnects: the transaction is marked lost, so later work does not carry on in a session without
// it, and endTransaction then reports the loss.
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

namespace {

// Makes a connection handle; SQL_NULL_HDBC with the error set on failure.
SQLHDBC connectHandle(Environment& env, const std::string& connectionString) {
    // Timeouts are read once per connect and appended to the connection string as driver
    // attributes; the login timeout is also set on the handle.
    const ConnectionTimeouts timeouts = connectionTimeouts();
    const std::string attributes = connectionString + timeoutAttributes(timeouts);
    SQLHDBC dbc = SQL_NULL_HDBC;
    // The driver keeps state of its own in the shared environment while a connection is made
    // or given up, so one thread at a time does it; a thread waiting here or for the server
    // does not hold the runtime lock.
    const rt::RuntimeUnlock unlock;
    const std::lock_guard connecting(Environment::handleMutex());
    if (!ok(SQLAllocHandle(SQL_HANDLE_DBC, env.handle(), &dbc))) {
        rt::setFileSystemError("HY001", "cannot allocate an ODBC connection");
        return SQL_NULL_HDBC;
    }
    SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT,
                      reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeouts.login.count())),
                      0);
    // The completed connection string that the driver writes back is not used.
    SQLCHAR out[1024];
    SQLSMALLINT outLength = 0;
    const SQLRETURN r = SQLDriverConnect(
        dbc, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(attributes.c_str())),
        static_cast<SQLSMALLINT>(attributes.size()), out, sizeof out, &outLength,
        SQL_DRIVER_NOPROMPT);
    if (!ok(r)) {
        setErrorFrom(diagnose(SQL_HANDLE_DBC, dbc));
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        return SQL_NULL_HDBC;
    }
    return dbc;
}

} // namespace

std::shared_ptr<Connection> Connection::connect(const std::string& connectionString,
                                                bool readUncommitted) {
    auto env = Environment::shared();
    const SQLHDBC dbc = connectHandle(*env, connectionString);
    if (dbc == SQL_NULL_HDBC) {
        return nullptr;
    }
    noteServerReached();
    std::shared_ptr<Connection> made(
        new Connection(std::move(env), dbc, connectionString, readUncommitted));
    Diagnostic failure;
    // The isolation level is set per session right after connecting. reconnect comes through here
    // too, so a new session keeps it; on failure the object is dropped and its destructor
    // disconnects.
    if (readUncommitted &&
        !made->executeOnce("SET SESSION TRANSACTION ISOLATION LEVEL READ UNCOMMITTED", failure)) {
        setErrorFrom(failure);
        return nullptr;
    }
    return made;
}

std::shared_ptr<Connection> Connection::lasting(const std::string& connectionString,
                                                bool readUncommitted) {
    // Unlike connect, always returns an object: on failure it is one with no handle, already
    // broken, which usable() can later try to connect. The error connect set is saved and set
    // again after broke, so the caller still sees why connecting failed.
    if (auto made = connect(connectionString, readUncommitted)) {
        return made;
    }
    std::shared_ptr<Connection> broken(
        new Connection(Environment::shared(), SQL_NULL_HDBC, connectionString, readUncommitted));
    const int code = rt::errorCode();
    const std::string fileCode = rt::fileErrorCode();
    const std::string fileText = rt::fileError();
    const long native = std::atol(fileCode.c_str());
    broken->state_.broke(Diagnostic{native != 0 ? "08001" : fileCode, native, fileText},
                         rt::userTurn());
    rt::setError(code, fileCode, fileText);
    return broken;
}

Diagnostic Connection::diagnostic() const {
    return diagnose(SQL_HANDLE_DBC, dbc_);
}

bool Connection::alive() const {
    // A null handle or a broken state counts as dead without asking the driver, and so does a
    // failing query of SQL_ATTR_CONNECTION_DEAD.
    if (dbc_ == SQL_NULL_HDBC || state_.broken()) {
        return false;
    }
    SQLUINTEGER dead = SQL_CD_FALSE;
    if (!ok(SQLGetConnectAttr(dbc_, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr))) {
        return false;
    }
    return dead != SQL_CD_TRUE;
}

bool Connection::execute(std::string_view sql) {
    if (!usable()) {
        return false;
    }
    Diagnostic failure;
    if (executeOnce(sql, failure)) {
        return true;
    }
    // A second run on a new connection happens only for a read, because a write may already have
    // taken effect before its reply was lost.
    if (recoverAfter(failure) && onlyReads(sql) && executeOnce(sql, failure)) {
        return true;
    }
    setErrorFrom(explain(failure));
    return false;
}

// Allocates a statement handle for each call and frees it whether the run succeeds or not.
// SQL_NO_DATA, which a statement that touches no rows returns, counts as success.
bool Connection::executeOnce(std::string_view sql, Diagnostic& failure) {
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!ok(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt))) {
        failure = diagnostic();
        return false;
    }
    StatementLog::note(sql);
    SQLRETURN r;
    {
        rt::RuntimeUnlock unlock;
        r = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.data())),
                          static_cast<SQLINTEGER>(sql.size()));
    }
    const bool success = ok(r) || r == SQL_NO_DATA;
    if (!success) {
        failure = diagnose(SQL_HANDLE_STMT, stmt);
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return success;
}

bool Connection::setTransactionSession(std::chrono::milliseconds lockTimeout) {
    // Rounded up to whole seconds, at least 1: 1500 ms gives 2 and 0 ms gives 1.
    const auto seconds = std::max<long long>(1, (lockTimeout.count() + 999) / 1000);
    std::string sql = "SET SESSION innodb_lock_wait_timeout=" + std::to_string(seconds);
    // A program that goes silent with its transaction open (its network frozen) holds its
    // locks only until the server gives the session up.
    if (const auto idle = connectionTimeouts().idleInTransaction; idle.count() > 0) {
        // Both settings go into one SET, so one round trip sets them together.
        sql += ",wait_timeout=" + std::to_string(idle.count());
    }
    return execute(sql);
}

bool Connection::resetTransactionSession() {
    return execute("SET SESSION innodb_lock_wait_timeout=DEFAULT,wait_timeout=DEFAULT");
}

// Inside a transaction this succeeds at once. The session timeouts are set before autocommit is
// turned off, and if turning it off fails they are set back, so the session does not keep the
// transaction's timeouts.
bool Connection::begin(std::chrono::milliseconds lockTimeout) {
    if (state_.inTransaction()) {
        return true;
    }
    if (!setTransactionSession(lockTimeout)) {
        return false;
    }
    if (!ok(SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT,
                              reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0))) {
        setErrorFrom(explain(diagnostic()));
        resetTransactionSession();
        return false;
    }
    state_.began();
    witness_.reset();
    return true;
}

void Connection::witness(CommitWitness w) {
    // A witness is kept only while a transaction is open; keptAfterLostCommit uses it to check
    // whether a commit whose reply was lost took effect.
    if (state_.inTransaction()) {
        witness_ = std::move(w);
    }
}

std::optional<bool> Connection::keptAfterLostCommit() {
    // The witness is taken out even when no check follows, so it is used at most once. nullopt
    // means the outcome cannot be told; otherwise the answer is whether finding a row matches
    // keptWhenFound.
    std::optional<CommitWitness> w = std::exchange(witness_, std::nullopt);
    if (!w || !reconnect()) {
        return std::nullopt;
    }
    // A locking read waits for a transaction of the lost session that the server is still
    // ending, and so sees what it left.
    Statement check(shared_from_this());
    if (!check.prepare(w->sql + " LOCK IN SHARE MODE") || !check.execute(w->parameters)) {
        return std::nullopt;
    }
    Row row;
    bool failed = false;
    const bool found = check.fetch(row, failed);
    check.closeCursor();
    if (failed) {
        return std::nullopt;
    }
    return found == w->keptWhenFound;
}

bool Connection::endTransaction(SQLSMALLINT how) {
    // Ending when no transaction is open succeeds without any call to the server.
    if (!state_.inTransaction()) {
        return true;
    }
    if (state_.transactionLost()) {
        // The server dropped the work with the connection: a rollback has nothing left to
        // do, a commit fails. Either way the next use makes the connection anew.
        witness_.reset();
        state_.broke(lostTransaction(), std::nullopt);
        if (how == SQL_ROLLBACK) {
            rt::clearError();
            return true;
        }
        setErrorFrom(lostTransaction());
        return false;
    }
    SQLRETURN r;
    {
        // The runtime lock is released while the server answers.
        rt::RuntimeUnlock unlock;
        r = SQLEndTran(SQL_HANDLE_DBC, dbc_, how);
    }
    bool success = ok(r);
    if (!success) {
        const Diagnostic failure = diagnostic();
        // A rollback on a lost link is marked as a lost transaction and ended again, so the
        // transactionLost branch finishes it without a server call.
        if (lostConnection(failure) || !alive()) {
            if (how == SQL_ROLLBACK) {
                state_.lostTransaction();
                return endTransaction(how);
            }
            // The reply to the COMMIT was lost: the server may have kept the work.
            state_.ended();
            const std::optional<bool> kept = keptAfterLostCommit();
            // A witness that confirms the commit means success with the error cleared. A clear no
            // with the connection working again means the work was not kept. No answer marks the
            // connection broken with commitUnknown, unless reconnecting already broke it, and is
            // reported as unknown.
            if (kept && *kept) {
                rt::clearError();
                return true;
            }
            if (!state_.broken() && kept) {
                setErrorFrom(commitNotKept());
                return false;
            }
            if (!state_.broken()) {
                state_.broke(commitUnknown(), std::nullopt);
            }
            setErrorFrom(commitUnknown());
            return false;
        }
        // Any other failure is reported as it came. A failed commit is followed by a rollback so
        // its work is not left open on the session, and the ending then completes like a
        // successful one.
        setErrorFrom(failure);
        if (how == SQL_COMMIT) {
            SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
        }
    }
    state_.ended();
    witness_.reset();
    SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON),
                      0);
    // The error is saved around resetTransactionSession, whose own execute may set or clear it,
    // and is set again only when ending failed.
    const int code = rt::errorCode();
    const std::string fileCode = rt::fileErrorCode();
    const std::string fileText = rt::fileError();
    resetTransactionSession();
    if (!success) {
        rt::setError(code, fileCode, fileText);
    }
    return success;
}

bool Connection::commit() {
    return endTransaction(SQL_COMMIT);
}

bool Connection::rollback() {
    return endTransaction(SQL_ROLLBACK);
}

// Looks at the first word after leading blanks and opening parentheses, upper-cased and cut at 8
// letters, which is enough for DESCRIBE. "  (select 1" gives SELECT and counts as a read; "INSERT
// ..." does not.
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

// ---- statement ------------------------------------------------------------------------

Statement::Statement(std::shared_ptr<Connection> connection) : connection_(std::move(connection)) {
    SQLAllocHandle(SQL_HANDLE_STMT, connection_->handle(), &stmt_);
    // The generation is recorded so that follow() notices when the connection has been made anew
    // and this handle belongs to the old one.
    generation_ = connection_->generation();
}

// When the generation differs, the old handle is freed, column and block bindings are forgotten, a
// new handle is allocated and the remembered text is prepared again. A prepare that fails may mean
// the new connection has died too, so one recovery and retry is allowed; a second failure is
// reported.
bool Statement::follow() {
    if (!connection_->usable()) {
        failure_ = connection_->explain({});
        return false;
    }
    // A connection made anew may have gone as well by now: one more try then.
    for (int attempt = 0; generation_ != connection_->generation(); ++attempt) {
        if (stmt_ != SQL_NULL_HSTMT) {
            SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
            stmt_ = SQL_NULL_HSTMT;
        }
        columnsBound_ = false;
        block_.clear();
        blockState_ = BlockState::Unset;
        if (!ok(SQLAllocHandle(SQL_HANDLE_STMT, connection_->handle(), &stmt_))) {
            setErrorFrom(connection_->diagnostic());
            return false;
        }
        generation_ = connection_->generation();
        // An empty prepared_ means the statement runs texts directly, so there is nothing to
        // prepare.
        if (prepared_.empty() || ok(SQLPrepare(stmt_, reinterpret_cast<SQLCHAR*>(prepared_.data()),
                                               static_cast<SQLINTEGER>(prepared_.size())))) {
            return true;
        }
        failure_ = diagnostic();
        if (attempt > 0 || !connection_->recoverAfter(failure_)) {
            setErrorFrom(connection_->explain(failure_));
            return false;
        }
    }
    return true;
}

Statement::~Statement() {
    if (stmt_ != SQL_NULL_HSTMT) {
        SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
    }
}

Diagnostic Statement::diagnostic() const {
    return diagnose(SQL_HANDLE_STMT, stmt_);
}

bool Statement::prepare(std::string_view sql) {
    columnsBound_ = false;
    // prepared_ is emptied before follow() so that follow does not prepare the old text. It is set
    // only after, and emptied again on failure so a later follow does not prepare a text that
    // failed.
    prepared_.clear();
    if (!follow()) {
        return false;
    }
    prepared_ = std::string(sql);
    if (ok(SQLPrepare(stmt_, reinterpret_cast<SQLCHAR*>(prepared_.data()),
                      static_cast<SQLINTEGER>(prepared_.size())))) {
        return true;
    }
    failure_ = diagnostic();
    if (connection_->recoverAfter(failure_)) {
        return follow(); // which prepares the text on the new connection
    }
    prepared_.clear();
    setErrorFrom(connection_->explain(failure_));
    return false;
}

bool Statement::runRecovering(std::string_view sql, const std::function<bool()>& run) {
    // replyLost_ is reset on every run and set only when a write failed with the connection lost,
    // which leaves it unknown whether the write ran.
    replyLost_ = false;
    if (!follow()) {
        return false;
    }
    if (run()) {
        return true;
    }
    if (connection_->recoverAfter(failure_)) {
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

bool Statement::execute(const std::vector<Parameter>& parameters) {
    return runRecovering(prepared_, [&] { return executePrepared(parameters); });
}

// One run of the prepared statement; false with the failure in failure_.
bool Statement::executePrepared(const std::vector<Parameter>& parameters) {
    // Closes any open cursor, drops a block binding from the previous result and resets
    // parameters. The value vectors are sized before the binding loop and not resized in it, so
    // the pointers bound into them stay valid until SQLExecute.
    SQLFreeStmt(stmt_, SQL_CLOSE);
    if (blockState_ != BlockState::Unset) {
        dropBlock();
    }
    SQLFreeStmt(stmt_, SQL_RESET_PARAMS);
    integers_.assign(parameters.size(), 0);
    texts_.assign(parameters.size(), std::string());
    indicators_.assign(parameters.size(), 0);
    // The last parameter first: the driver then makes room for all of them at once, where
    // binding them in order grows its list of parameters by one, copying it, every time.
    for (std::size_t i = parameters.size(); i-- > 0;) {
        const Parameter& p = parameters[i];
        const auto number = static_cast<SQLUSMALLINT>(i + 1);
        SQLRETURN r = SQL_SUCCESS;
        switch (p.kind) {
        case Parameter::Kind::Null:
            indicators_[i] = SQL_NULL_DATA;
            // NULL is bound as a one-character VARCHAR with SQL_NULL_DATA in its indicator and no
            // buffer.
            r = SQLBindParameter(stmt_, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0,
                                 nullptr, 0, &indicators_[i]);
            break;
        case Parameter::Kind::Integer:
            integers_[i] = p.integer;
            r = SQLBindParameter(stmt_, number, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0,
                                 &integers_[i], 0, nullptr);
            break;
        case Parameter::Kind::Text:
        case Parameter::Kind::DecimalText:
            texts_[i] = p.text;
            indicators_[i] = static_cast<SQLLEN>(texts_[i].size());
            // Decimal texts are sent as SQL_DECIMAL with 2 decimal digits, other texts as VARCHAR.
            // The column size is the text's length, at least 1.
            r = SQLBindParameter(stmt_, number, SQL_PARAM_INPUT, SQL_C_CHAR,
                                 p.kind == Parameter::Kind::Text ? SQL_VARCHAR : SQL_DECIMAL,
                                 std::max<SQLULEN>(1, texts_[i].size()),
                                 p.kind == Parameter::Kind::Text ? 0 : 2, texts_[i].data(),
                                 static_cast<SQLLEN>(texts_[i].size()), &indicators_[i]);
            break;
        }
        if (!ok(r)) {
            failure_ = diagnostic();
            return false;
        }
    }
    StatementLog::note(prepared_, parameters);
    SQLRETURN r;
    {
        rt::RuntimeUnlock unlock;
        r = SQLExecute(stmt_);
    }
    if (!ok(r) && r != SQL_NO_DATA) {
        failure_ = diagnostic();
        return false;
    }
    return true;
}

bool Statement::executeEach(const std::vector<std::vector<Parameter>>& sets) {
    // An empty list succeeds with no call to the server.
    if (sets.empty()) {
        rt::clearError();
        return true;
    }
    return runRecovering(prepared_, [&] { return executeArray(sets); });
}

// One run of the prepared statement over arrays of parameters bound column by column; false
// with the failure in failure_.
bool Statement::executeArray(const std::vector<std::vector<Parameter>>& sets) {
    SQLFreeStmt(stmt_, SQL_CLOSE);
    SQLFreeStmt(stmt_, SQL_RESET_PARAMS);
    const std::size_t rows = sets.size();
    // Every set is taken to have as many parameters as the first.
    const std::size_t count = sets.front().size();
    columns_.assign(count, ParameterColumn{});
    for (std::size_t c = 0; c < count; ++c) {
        ParameterColumn& column = columns_[c];
        column.indicators.assign(rows, 0);
        // The column's type comes from its non-null values: all integers bind as BIGINT, all
        // decimal texts as DECIMAL, and any mix falls back to text with integers written in
        // digits. Integer, Null, Integer gives Integer; Integer then Text gives Text; an all-null
        // column binds as text. width is the longest text plus one byte, at least 1.
        Parameter::Kind kind = Parameter::Kind::Null;
        std::size_t width = 1;
        for (const auto& set : sets) {
            const Parameter& p = set[c];
            if (p.kind != Parameter::Kind::Null) {
                kind = kind == Parameter::Kind::Null || kind == p.kind ? p.kind
                                                                       : Parameter::Kind::Text;
            }
            width = std::max(width, p.text.size() + 1);
        }
        const auto number = static_cast<SQLUSMALLINT>(c + 1);
        SQLRETURN r = SQL_SUCCESS;
        if (kind == Parameter::Kind::Integer) {
            column.integers.assign(rows, 0);
            for (std::size_t i = 0; i < rows; ++i) {
                const Parameter& p = sets[i][c];
                column.integers[i] = p.integer;
                column.indicators[i] = p.kind == Parameter::Kind::Null ? SQL_NULL_DATA : 0;
            }
            r = SQLBindParameter(stmt_, number, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0,
                                 column.integers.data(), 0, column.indicators.data());
        } else {
            // Texts lie row after row in one buffer of rows × width bytes, each slot padded with
            // NUL, and each indicator holds its text's length.
            column.texts.assign(rows * width, '\0');
            for (std::size_t i = 0; i < rows; ++i) {
                const Parameter& p = sets[i][c];
                if (p.kind == Parameter::Kind::Null) {
                    column.indicators[i] = SQL_NULL_DATA;
                    continue;
                }
                const std::string text =
                    p.kind == Parameter::Kind::Integer ? std::to_string(p.integer) : p.text;
                std::copy(text.begin(), text.end(),
                          column.texts.begin() + static_cast<std::ptrdiff_t>(i * width));
                column.indicators[i] = static_cast<SQLLEN>(text.size());
            }
            const bool decimal = kind == Parameter::Kind::DecimalText;
            // The buffer length given is width, the distance between two rows' slots, by which
            // column-wise binding finds each row's value.
            r = SQLBindParameter(
                stmt_, number, SQL_PARAM_INPUT, SQL_C_CHAR, decimal ? SQL_DECIMAL : SQL_VARCHAR,
                std::max<SQLULEN>(1, width - 1), decimal ? 2 : 0, column.texts.data(),
                static_cast<SQLLEN>(width), column.indicators.data());
        }
        if (!ok(r)) {
            failure_ = diagnostic();
            return false;
        }
    }
    // Statuses start as SQL_PARAM_UNUSED, so a set the driver never reaches does not look
    // successful.
    setStatuses_.assign(rows, SQL_PARAM_UNUSED);
    SQLULEN processed = 0;
    // Column-wise binding with PARAMSET_SIZE set to rows sends all sets in one SQLExecute.
    SQLSetStmtAttr(stmt_, SQL_ATTR_PARAM_BIND_TYPE,
                   reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_PARAM_BIND_BY_COLUMN)), 0);
    SQLSetStmtAttr(stmt_, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(rows), 0);
    SQLSetStmtAttr(stmt_, SQL_ATTR_PARAM_STATUS_PTR, setStatuses_.data(), 0);
    SQLSetStmtAttr(stmt_, SQL_ATTR_PARAMS_PROCESSED_PTR, &processed, 0);
    // Only the first set is logged.
    StatementLog::note(prepared_, sets.front());
    SQLRETURN r;
    {
        rt::RuntimeUnlock unlock;
        r = SQLExecute(stmt_);
    }
    const bool executed = ok(r) || r == SQL_NO_DATA;
    // The diagnostic is read before closing and restoring, which could replace it.
    // PARAMS_PROCESSED_PTR points at the local processed, so it must be unset before returning,
    // and the array size goes back to 1 for later single runs.
    const Diagnostic afterRun = diagnostic();
    SQLFreeStmt(stmt_, SQL_CLOSE);
    SQLSetStmtAttr(stmt_, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN{1}), 0);
    SQLSetStmtAttr(stmt_, SQL_ATTR_PARAM_STATUS_PTR, nullptr, 0);
    SQLSetStmtAttr(stmt_, SQL_ATTR_PARAMS_PROCESSED_PTR, nullptr, 0);
    SQLFreeStmt(stmt_, SQL_RESET_PARAMS);
    if (!executed) {
        failure_ = afterRun;
        return false;
    }
    // Each set must have gone through: a set that failed fails the whole run.
    const bool everySet =
        processed == rows && std::all_of(setStatuses_.begin(), setStatuses_.end(), [](auto s) {
            return s == SQL_PARAM_SUCCESS || s == SQL_PARAM_SUCCESS_WITH_INFO;
        });
    if (!everySet) {
        failure_ = afterRun;
        if (failure_.message.empty()) {
            failure_ = Diagnostic{"HY000", 0, "not every set of parameters was executed"};
        }
        return false;
    }
    return true;
}

bool Statement::executeDirect(std::string_view sql) {
    // Emptying prepared_ stops follow() from preparing an earlier text on a new connection.
    prepared_.clear();
    return runRecovering(sql, [&] { return executeText(sql); });
}

// One run of a statement text; false with the failure in failure_.
bool Statement::executeText(std::string_view sql) {
    // Unlike executePrepared, this also drops column bindings and clears widths_, since a
    // different text may return different columns.
    SQLFreeStmt(stmt_, SQL_CLOSE);
    if (blockState_ != BlockState::Unset) {
        dropBlock();
    }
    SQLFreeStmt(stmt_, SQL_UNBIND);
    columnsBound_ = false;
    widths_.clear();
    StatementLog::note(sql);
    SQLRETURN r;
    {
        rt::RuntimeUnlock unlock;
        r = SQLExecDirect(stmt_, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.data())),
                          static_cast<SQLINTEGER>(sql.size()));
    }
    if (!ok(r) && r != SQL_NO_DATA) {
        failure_ = diagnostic();
        return false;
    }
    return true;
}

int Statement::columnCount() {
    SQLSMALLINT n = 0;
    if (!ok(SQLNumResultCols(stmt_, &n))) {
        // 0 on failure, the same as a statement with no result set.
        return 0;
    }
    return n;
}

bool Statement::bindColumns() {
    // Each buffer is one byte wider than widths_ gives, for the NUL. bound_ must not change size
    // while bound, because the driver keeps pointers into its buffers.
    bound_.resize(widths_.size());
    for (std::size_t i = 0; i < widths_.size(); ++i) {
        bound_[i].buffer.assign(widths_[i] + 1, '\0');
        if (!ok(SQLBindCol(stmt_, static_cast<SQLUSMALLINT>(i + 1), SQL_C_CHAR,
                           bound_[i].buffer.data(), static_cast<SQLLEN>(bound_[i].buffer.size()),
                           &bound_[i].indicator))) {
            setErrorFrom(connection_->explain(diagnostic()));
            return false;
        }
    }
    columnsBound_ = true;
    return true;
}

bool Statement::fetch(Row& row, bool& failed) {
    failed = false;
    // Block reads fill row from the current block row, reusing each cell's string storage where
    // the cell already had a value; otherwise one row is fetched.
    if (!readsBlocks()) {
        return fetchRow(row, failed);
    }
    if (!nextBlockRow(failed)) {
        return false;
    }
    row.resize(block_.size());
    for (std::size_t c = 0; c < block_.size(); ++c) {
        const CellView cell = blockCell(c);
        if (!cell) {
            row[c].reset();
        } else if (row[c]) {
            row[c]->assign(*cell);
        } else {
            row[c].emplace(*cell);
        }
    }
    return true;
}

// The views point into scratch_ or into the block buffers, so they are valid only until the next
// fetch on this statement.
bool Statement::fetchView(std::vector<CellView>& row, bool& failed) {
    failed = false;
    if (!readsBlocks()) {
        if (!fetchRow(scratch_, failed)) {
            return false;
        }
        row.resize(scratch_.size());
        for (std::size_t c = 0; c < scratch_.size(); ++c) {
            row[c] = scratch_[c] ? CellView(*scratch_[c]) : std::nullopt;
        }
        return true;
    }
    if (!nextBlockRow(failed)) {
        return false;
    }
    row.resize(block_.size());
    for (std::size_t c = 0; c < block_.size(); ++c) {
        row[c] = blockCell(c);
    }
    return true;
}

bool Statement::readsBlocks() {
    // Blocks are used only when blocks_ is set and no fixed widths_ are given. The choice is made
    // once per result and kept in blockState_, so a result that cannot be bound in blocks is read
    // row by row without trying again.
    if (!blocks_ || !widths_.empty()) {
        return false;
    }
    if (blockState_ == BlockState::Unset) {
        blockState_ = bindBlock() ? BlockState::Bound : BlockState::Unusable;
    }
    return blockState_ == BlockState::Bound;
}

// Each column needs a width from 1 to 4096, the largest of display size, octet length and column
// size; any other width makes the whole result read row by row. With an 8-byte SQLLEN, three
// columns of width 20 give rowBytes 3 × (21 + 8) = 87, and 262144 / 87 = 3013, clamped to 512
// rows.
bool Statement::bindBlock() {
    // Cells wider than this are read one by one; a block holds about blockBytes.
    constexpr SQLLEN widestCell = 4096;
    constexpr std::size_t blockBytes = 256 * 1024;
    constexpr std::size_t mostRows = 512;
    const int columns = columnCount();
    if (columns <= 0) {
        return false;
    }
    std::vector<BlockColumn> block(static_cast<std::size_t>(columns));
    std::size_t rowBytes = 0;
    for (int c = 0; c < columns; ++c) {
        const auto number = static_cast<SQLUSMALLINT>(c + 1);
        SQLLEN display = 0;
        SQLLEN octets = 0;
        SQLULEN size = 0;
        if (!ok(SQLColAttribute(stmt_, number, SQL_DESC_DISPLAY_SIZE, nullptr, 0, nullptr,
                                &display)) ||
            !ok(SQLColAttribute(stmt_, number, SQL_DESC_OCTET_LENGTH, nullptr, 0, nullptr,
                                &octets)) ||
            !ok(SQLDescribeCol(stmt_, number, nullptr, 0, nullptr, nullptr, &size, nullptr,
                               nullptr))) {
            return false;
        }
        const SQLLEN width = std::max({display, octets, static_cast<SQLLEN>(size)});
        if (width <= 0 || width > widestCell) {
            return false;
        }
        // One extra byte per cell for the NUL that SQL_C_CHAR writes.
        block[static_cast<std::size_t>(c)].cellWidth = static_cast<std::size_t>(width) + 1;
        rowBytes += static_cast<std::size_t>(width) + 1 + sizeof(SQLLEN);
    }
    const std::size_t rows = std::clamp<std::size_t>(blockBytes / rowBytes, 1, mostRows);
    block_ = std::move(block);
    bool bound =
        ok(SQLSetStmtAttr(stmt_, SQL_ATTR_ROW_BIND_TYPE,
                          reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0)) &&
        ok(SQLSetStmtAttr(stmt_, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rows), 0)) &&
        ok(SQLSetStmtAttr(stmt_, SQL_ATTR_ROWS_FETCHED_PTR, &blockFetched_, 0));
    for (std::size_t c = 0; bound && c < block_.size(); ++c) {
        BlockColumn& column = block_[c];
        column.cells.assign(rows * column.cellWidth, '\0');
        column.indicators.assign(rows, 0);
        bound =
            ok(SQLBindCol(stmt_, static_cast<SQLUSMALLINT>(c + 1), SQL_C_CHAR, column.cells.data(),
                          static_cast<SQLLEN>(column.cellWidth), column.indicators.data()));
    }
    if (!bound) {
        dropBlock();
        return false;
    }
    blockFetched_ = 0;
    blockNext_ = 0;
    return true;
}

void Statement::dropBlock() {
    // The statement is unbound and set back to one row per fetch only when something was bound or
    // tried; the bookkeeping is cleared either way.
    if (blockState_ != BlockState::Unset || !block_.empty()) {
        SQLFreeStmt(stmt_, SQL_UNBIND);
        SQLSetStmtAttr(stmt_, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(1), 0);
        SQLSetStmtAttr(stmt_, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
        columnsBound_ = false;
    }
    block_.clear();
    blockFetched_ = 0;
    blockNext_ = 0;
    blockState_ = BlockState::Unset;
}

bool Statement::nextBlockRow(bool& failed) {
    // blockFetched_ is written by the driver through ROWS_FETCHED_PTR, and blockNext_ counts the
    // rows handed out, so the current row is blockNext_ - 1. A new block is fetched only when the
    // last one is used up.
    if (blockNext_ >= blockFetched_) {
        blockFetched_ = 0;
        blockNext_ = 0;
        const SQLRETURN r = SQLFetch(stmt_);
        if (r == SQL_NO_DATA) {
            return false;
        }
        if (!ok(r)) {
            setErrorFrom(connection_->explain(diagnostic()));
            failed = true;
            return false;
        }
        if (r == SQL_SUCCESS_WITH_INFO) {
            // A cell longer than its column's stated width would come cut: refuse it.
            for (const BlockColumn& column : block_) {
                for (SQLULEN i = 0; i < blockFetched_; ++i) {
                    const SQLLEN length = column.indicators[i];
                    // With width 20 the cell holds 21 bytes, so a length of 21 or more, or an
                    // unknown total, means the value did not fit.
                    if (length == SQL_NO_TOTAL ||
                        (length > 0 && static_cast<std::size_t>(length) >= column.cellWidth)) {
                        setErrorFrom(connection_->explain(diagnostic()));
                        failed = true;
                        return false;
                    }
                }
            }
        }
        // A successful fetch of zero rows counts as the end of the result.
        if (blockFetched_ == 0) {
            return false;
        }
    }
    ++blockNext_;
    return true;
}

CellView Statement::blockCell(std::size_t column) const {
    const BlockColumn& c = block_[column];
    const SQLULEN row = blockNext_ - 1;
    const SQLLEN length = c.indicators[row];
    if (length == SQL_NULL_DATA) {
        return std::nullopt;
    }
    // A negative length other than NULL, such as SQL_NO_TOTAL, gives an empty view, and a length
    // is capped at the cell's width without its NUL.
    const std::size_t size =
        length < 0 ? 0 : std::min(static_cast<std::size_t>(length), c.cellWidth - 1);
    return std::string_view(c.cells.data() + row * c.cellWidth, size);
}

bool Statement::fetchRow(Row& row, bool& failed) {
    failed = false;
    // With fixed widths_, columns are bound once and read from their buffers after each SQLFetch.
    // Without them, each column is read with SQLGetData, which takes values of any length.
    if (!widths_.empty() && !columnsBound_ && !bindColumns()) {
        failed = true;
        return false;
    }
    const SQLRETURN r = SQLFetch(stmt_);
    if (r == SQL_NO_DATA) {
        return false;
    }
    if (!ok(r)) {
        setErrorFrom(connection_->explain(diagnostic()));
        failed = true;
        return false;
    }
    if (!widths_.empty()) {
        row.resize(bound_.size());
        for (std::size_t i = 0; i < bound_.size(); ++i) {
            const Bound& b = bound_[i];
            if (b.indicator == SQL_NULL_DATA) {
                row[i].reset();
            } else {
                // A longer value is cut to the buffer minus its NUL without any error.
                const auto length = std::min<std::size_t>(
                    b.indicator < 0 ? 0 : static_cast<std::size_t>(b.indicator),
                    b.buffer.size() - 1);
                if (row[i]) {
                    row[i]->assign(b.buffer.data(), length);
                } else {
                    row[i].emplace(b.buffer.data(), length);
                }
            }
        }
        return true;
    }
    const int columns = columnCount();
    row.assign(static_cast<std::size_t>(columns), Cell{});
    for (int c = 0; c < columns; ++c) {
        if (!readCell(static_cast<SQLUSMALLINT>(c + 1), row[static_cast<std::size_t>(c)])) {
            failed = true;
            return false;
        }
    }
    return true;
}

// Reads the value in pieces: SQLGetData returns SQL_SUCCESS_WITH_INFO while more remains, and each
// call continues where the last one stopped. A 10000-byte value comes as 4095, 4095 and 1810
// bytes.
bool Statement::readCell(SQLUSMALLINT column, Cell& cell) {
    std::string value;
    char buffer[4096];
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN g =
            SQLGetData(stmt_, column, SQL_C_CHAR, buffer, sizeof buffer, &indicator);
        // SQL_NO_DATA after earlier pieces means the value is complete; on the first call it
        // leaves an empty text.
        if (g == SQL_NO_DATA) {
            break;
        }
        if (!ok(g)) {
            setErrorFrom(connection_->explain(diagnostic()));
            return false;
        }
        if (indicator == SQL_NULL_DATA) {
            cell.reset();
            return true;
        }
        // A full piece holds 4095 data bytes, the last byte of the buffer being the NUL.
        const std::size_t got =
            indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof buffer)
                ? sizeof buffer - 1
                : static_cast<std::size_t>(indicator);
        value.append(buffer, got);
        if (g == SQL_SUCCESS) {
            break;
        }
    }
    cell = std::move(value);
    return true;
}

std::int64_t Statement::rowCount() {
    SQLLEN n = 0;
    if (!ok(SQLRowCount(stmt_, &n))) {
        // -1 when the driver cannot give a count.
        return -1;
    }
    return n;
}

void Statement::closeCursor() {
    // Only the cursor is closed; bindings and the prepared text stay, so the statement can run
    // again.
    SQLFreeStmt(stmt_, SQL_CLOSE);
}

} // namespace rt::data::odbc
