// A connection's transaction: its session settings, begin, commit and rollback, and the
// outcome of a commit whose reply was lost.
#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/runtime_lock.h"
#include "runtime/data/connection_failure.h"
#include "runtime/data/odbc/api.h"
#include "runtime/data/odbc/connection_timeouts.h"
#include "runtime/data/odbc/diagnostics.h"

#include <algorithm>
#include <string>
#include <utility>

namespace rt::data::odbc {

namespace {

// What a lost connection tells, in the person's words, under the SQLSTATE of a lost
// connection (a server's number would be read as its common text).
Diagnostic lostTransaction() {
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
    return Diagnostic{std::string(commitOutcomeUnknownState), 0,
                      rt::utf8ToCp1250("Veza s poslužiteljem baze podataka prekinuta je prije "
                                       "potvrde upisa; nije moguće provjeriti je li poslužitelj "
                                       "promjene spremio.")};
}

} // namespace

bool Connection::setTransactionSession(std::chrono::milliseconds lockTimeout) {
    const auto seconds = std::max<long long>(1, (lockTimeout.count() + 999) / 1000);
    std::string sql = "SET SESSION innodb_lock_wait_timeout=" + std::to_string(seconds);
    // A program that goes silent with its transaction open (its network frozen) holds its
    // locks only until the server gives the session up.
    if (const auto idle = connectionTimeouts().idleInTransaction; idle.count() > 0) {
        sql += ",wait_timeout=" + std::to_string(idle.count());
    }
    return execute(sql);
}

bool Connection::resetTransactionSession() {
    return execute("SET SESSION innodb_lock_wait_timeout=DEFAULT,wait_timeout=DEFAULT");
}

bool Connection::begin(std::chrono::milliseconds lockTimeout) {
    if (state_.inTransaction()) {
        return true;
    }
    if (!setTransactionSession(lockTimeout)) {
        return false;
    }
    if (!ok(ServerWait::around(watched_, [&] {
            return SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT,
                                     reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
        }))) {
        setErrorFrom(explain(diagnostic()));
        resetTransactionSession();
        return false;
    }
    state_.began();
    witness_.reset();
    wrote_ = false;
    token_.reset();
    sweptInTransaction_.reset();
    ++transactions_;
    undo_.clear();
    abortedBy_.reset();
    return true;
}

void Connection::witness(CommitWitness w) {
    if (state_.inTransaction()) {
        witness_ = std::move(w);
    }
}

void Connection::onRollback(const std::shared_ptr<std::function<void()>>& undo) {
    if (state_.inTransaction()) {
        undo_.push_back(undo);
    }
}

void Connection::undoWrites() {
    const auto undo = std::exchange(undo_, {});
    for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
        if (const auto restore = it->lock()) {
            (*restore)();
        }
    }
}

std::optional<bool> Connection::keptAfterLostCommit() {
    std::optional<CommitWitness> w = std::exchange(witness_, std::nullopt);
    const std::optional<std::uint64_t> token = std::exchange(token_, std::nullopt);
    const std::string committedOn = server_;
    if ((!w && !token) || !reconnect() || abandonedMayRun_) {
        return std::nullopt;
    }
    if (server_ == committedOn) {
        return keptOnThisServer(w, token);
    }
    // Made anew on another server of the list: asked only of a node of the same cluster, and
    // there after its applied state (see server_state.cpp).
    if (!readsTheClustersState()) {
        return std::nullopt;
    }
    const std::optional<bool> kept = keptOnThisServer(w, token);
    Diagnostic ignored;
    executeOnce("SET SESSION wsrep_sync_wait = DEFAULT", ignored);
    return kept;
}

std::optional<bool> Connection::keptOnThisServer(const std::optional<CommitWitness>& w,
                                                 std::optional<std::uint64_t> token) {
    if (token) {
        return tokenKept(*token);
    }
    // A locking read waits for a transaction of the lost session that the server is still
    // ending, and so sees what it left.
    Statement check(shared_from_this());
    if (!check.prepare(w->sql + " LOCK IN SHARE MODE") || !check.execute(w->parameters)) {
        return std::nullopt;
    }
    const std::optional<bool> found = check.givesRow();
    if (!found) {
        return std::nullopt;
    }
    return *found == w->keptWhenFound;
}

namespace {

constexpr long deadlockCode = 1213;

// A transaction the server ended without a statement's saying so, told as a deadlock: the save
// runs again whole.
Diagnostic endedUnseen() {
    return Diagnostic{"40001", 1213,
                      "Deadlock: the server ended the transaction before its commit"};
}

} // namespace

std::optional<Diagnostic> Connection::endedByAsked() {
    if (abortedBy_ || !state_.inTransaction() || state_.broken() || state_.transactionLost()) {
        return abortedBy_;
    }
    if (tokenStillHeld() == false && !abortedBy_) {
        return endedUnseen();
    }
    return abortedBy_;
}

bool Connection::leaveEndedSession() {
    // The server rolled the whole transaction back already. A cluster's node that ended it
    // for another node's write may have answered the statement that met it with more than
    // one reply, after which every reply on the session is read one behind (a read takes
    // another statement's rows, and one waits until the server gives the session up). The
    // session is therefore not used again: the next use makes the connection anew, which ends
    // the old session on the server first (see reconnect()).
    witness_.reset();
    token_.reset();
    undoWrites();
    state_.broke(*abortedBy_, std::nullopt);
    abortedBy_.reset();
    rt::clearError();
    return true;
}

bool Connection::refuseEndedCommit() {
    // A statement of the transaction failed in a way that ended it: nothing of it is
    // committed, whatever came after.
    const Diagnostic aborted = *abortedBy_;
    endTransaction(SQL_ROLLBACK);
    setErrorFrom(aborted);
    return false;
}

bool Connection::endTransaction(SQLSMALLINT how) {
    if (!state_.inTransaction()) {
        return true;
    }
    if (state_.transactionLost()) {
        // The server dropped the work with the connection: a rollback has nothing left to
        // do, a commit fails. Either way the next use makes the connection anew.
        witness_.reset();
        token_.reset();
        undoWrites();
        state_.broke(lostTransaction(), std::nullopt);
        if (how == SQL_ROLLBACK) {
            rt::clearError();
            return true;
        }
        setErrorFrom(lostTransaction());
        return false;
    }
    if (how == SQL_ROLLBACK && abortedBy_ && abortedBy_->nativeCode == deadlockCode) {
        return leaveEndedSession();
    }
    if (how == SQL_COMMIT && abortedBy_) {
        return refuseEndedCommit();
    }
    if (how == SQL_COMMIT && wrote_ && !token_ && !writeCommitToken()) {
        return endTransaction(how); // the work went with the connection
    }
    if (how == SQL_COMMIT && wrote_ && !token_ && !abortedBy_ && !state_.transactionLost()) {
        // Without a token (an older database) the connection is asked whether it is still
        // there before the COMMIT leaves (the driver asks the server): gone, the work went
        // with it.
        if (!alive()) {
            state_.lostTransaction();
            return endTransaction(how);
        }
    }
    if (how == SQL_COMMIT && token_ && !abortedBy_) {
        // The token written before the transaction's first write is asked for. Gone, the
        // server ended the transaction unseen (a cluster's node ends one that a replicated
        // transaction met, and says so in the reply to the next command, which may be one that
        // has no reply, the closing of a prepared statement), and what ran after it is a
        // transaction of its own, which must not be committed as the work. Not answered, the
        // COMMIT never leaves: the work goes with the connection.
        const std::optional<bool> held = tokenStillHeld();
        if (!held && !abortedBy_) {
            state_.lostTransaction();
            return endTransaction(how);
        }
        if (held == false) {
            abortedBy_ = endedUnseen();
        }
    }
    if (how == SQL_COMMIT && abortedBy_) {
        return refuseEndedCommit();
    }
    SQLRETURN r;
    {
        rt::RuntimeUnlock unlock;
        const ServerWait waiting(watched_);
        r = SQLEndTran(SQL_HANDLE_DBC, dbc_, how);
    }
    bool success = ok(r);
    if (!success) {
        const Diagnostic failure = diagnostic();
        if (lostConnection(failure) || !alive()) {
            if (how == SQL_ROLLBACK) {
                state_.lostTransaction();
                return endTransaction(how);
            }
            // The reply to the COMMIT was lost: the server may have kept the work.
            state_.ended();
            const std::optional<bool> kept = keptAfterLostCommit();
            if (kept && *kept) {
                undo_.clear();
                rt::clearError();
                return true;
            }
            if (!state_.broken() && kept) {
                undoWrites();
                setErrorFrom(commitNotKept());
                return false;
            }
            // Not known: the rows stay remembered as written, which the next save finds out.
            undo_.clear();
            if (!state_.broken()) {
                state_.broke(commitUnknown(), std::nullopt);
            }
            setErrorFrom(commitUnknown());
            return false;
        }
        setErrorFrom(failure);
        if (how == SQL_COMMIT) {
            const ServerWait waiting(watched_);
            SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
        }
    }
    if (success && how == SQL_COMMIT) {
        undo_.clear();
        tokensCommitted(token_);
    } else {
        undoWrites();
    }
    token_.reset();
    state_.ended();
    witness_.reset();
    abortedBy_.reset();
    ServerWait::around(watched_, [&] {
        return SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT,
                                 reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    });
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
    const bool committed = endTransaction(SQL_COMMIT);
    freeHeldStatements();
    return committed;
}

bool Connection::rollback() {
    const bool rolledBack = endTransaction(SQL_ROLLBACK);
    freeHeldStatements();
    return rolledBack;
}

} // namespace rt::data::odbc
