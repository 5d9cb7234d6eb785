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
    if (!switchAutocommit(false)) {
        setErrorFrom(explain(diagnostic()));
        resetTransactionSession();
        return false;
    }
    change(ConnectionEvent::Begin);
    ++transactions_;
    undo_.clear();
    return true;
}

void Connection::witness(CommitWitness w) {
    state_.noteWitness(std::move(w));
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
    const std::optional<CommitWitness> w = state_.witness();
    const std::optional<std::uint64_t> token = state_.token();
    const std::string committedOn = server_;
    if ((!w && !token) || !reconnect() || abandonedMayRunHere()) {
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

// A transaction the server ended without a statement's saying so (a cluster's node did, for
// another node's write), told as a deadlock: the save runs again whole.
Diagnostic endedUnseen() {
    return Diagnostic{"40001", 1213,
                      "Deadlock: the server ended the transaction before its commit"};
}

} // namespace

std::optional<Diagnostic> Connection::endedByAsked() {
    const ConnectionPhase phase = state_.phase();
    if (state_.endedBy() || (phase != ConnectionPhase::Clean && phase != ConnectionPhase::Wrote)) {
        return state_.endedBy();
    }
    if (tokenStillHeld() == false && !state_.endedBy()) {
        return endedUnseen();
    }
    return state_.endedBy();
}

bool Connection::leaveEndedSession() {
    // The server rolled the whole transaction back already. A cluster's node that ended it
    // for another node's write may have answered the statement that met it with more than
    // one reply, after which every reply on the session is read one behind (a read takes
    // another statement's rows, and one waits until the server gives the session up). The
    // session is therefore not used again: the next use makes the connection anew, which ends
    // the old session on the server first (see reconnect()).
    undoWrites();
    change(ConnectionEvent::SessionLeft, ConnectionFacts::because(*state_.endedBy()));
    rt::clearError();
    return true;
}

bool Connection::refuseEndedCommit() {
    // A statement of the transaction failed in a way that ended it: nothing of it is
    // committed, whatever came after.
    const Diagnostic aborted = *state_.endedBy();
    rollbackTransaction();
    setErrorFrom(aborted);
    return false;
}

bool Connection::dropLostTransaction(bool committing) {
    // The server dropped the work with the connection: a rollback has nothing left to do, a
    // commit fails. Either way the next use makes the connection anew.
    undoWrites();
    if (!state_.transactionLost()) {
        change(ConnectionEvent::ConnectionLost);
    }
    change(ConnectionEvent::SessionLeft, ConnectionFacts::because(lostTransaction()));
    if (!committing) {
        rt::clearError();
        return true;
    }
    setErrorFrom(lostTransaction());
    return false;
}

SQLRETURN Connection::endOnServer(SQLSMALLINT how) {
    const rt::RuntimeUnlock unlock;
    const ServerWait waiting(watched_);
    return SQLEndTran(SQL_HANDLE_DBC, dbc_, how);
}

bool Connection::switchAutocommit(bool on) {
    const rt::RuntimeUnlock unlock;
    const ServerWait waiting(watched_);
    return ok(SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT,
                                reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(
                                    on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF)),
                                0));
}

bool Connection::finishTransaction(SQLSMALLINT how, bool success) {
    const bool committed = success && how == SQL_COMMIT;
    const bool wrote = state_.phase() == ConnectionPhase::Wrote;
    if (committed) {
        undo_.clear();
        tokensCommitted(state_.token());
    } else {
        undoWrites();
    }
    change(committed ? ConnectionEvent::Committed : ConnectionEvent::RolledBack);
    switchAutocommit(true);
    // The session's settings go back to the server's own whatever the outcome: the error the
    // transaction's end left is kept.
    const int code = rt::errorCode();
    const std::string fileCode = rt::fileErrorCode();
    const std::string fileText = rt::fileError();
    resetTransactionSession();
    if (committed && wrote && !noTokenTable_) {
        sweepOldTokens();
    }
    rt::setError(code, fileCode, fileText);
    return success;
}

bool Connection::rollbackTransaction() {
    if (state_.transactionLost()) {
        return dropLostTransaction(false);
    }
    if (state_.endedBy() && state_.leaveSession()) {
        return leaveEndedSession();
    }
    if (ok(endOnServer(SQL_ROLLBACK))) {
        return finishTransaction(SQL_ROLLBACK, true);
    }
    const Diagnostic failure = diagnostic();
    if (lostConnection(failure) || !alive()) {
        return dropLostTransaction(false);
    }
    setErrorFrom(failure);
    return finishTransaction(SQL_ROLLBACK, false);
}

Connection::BeforeCommit Connection::checkBeforeCommit() {
    if (state_.transactionLost()) {
        return BeforeCommit::Lost;
    }
    const bool wrote = state_.phase() == ConnectionPhase::Wrote;
    if (!state_.endedBy() && wrote && !state_.token() && !writeCommitToken()) {
        return BeforeCommit::Lost; // the work went with the connection
    }
    if (state_.endedBy()) {
        return BeforeCommit::Ended;
    }
    if (wrote && !state_.token()) {
        // Without a token (an older database) the connection is asked whether it is still
        // there before the COMMIT leaves (the driver asks the server): gone, the work went
        // with it.
        return alive() ? BeforeCommit::Go : BeforeCommit::Lost;
    }
    if (!state_.token()) {
        return BeforeCommit::Go;
    }
    // The token written before the transaction's first write is asked for. Gone, the server
    // ended the transaction unseen (a cluster's node ends one that a replicated transaction
    // met, and says so in the reply to the next command, which may be one that has no reply,
    // the closing of a prepared statement), and what ran after it is a transaction of its
    // own, which must not be committed as the work. Not answered, the COMMIT never leaves:
    // the work goes with the connection.
    const std::optional<bool> held = tokenStillHeld();
    if (!held) {
        return state_.endedBy() ? BeforeCommit::Ended : BeforeCommit::Lost;
    }
    if (!*held) {
        change(ConnectionEvent::ServerEnded, ConnectionFacts::because(endedUnseen(), true));
        return BeforeCommit::Ended;
    }
    return BeforeCommit::Go;
}

bool Connection::settleLostCommit() {
    // The reply to the COMMIT was lost: the server may have kept the work.
    change(ConnectionEvent::CommitReplyLost);
    const std::optional<bool> kept = keptAfterLostCommit();
    const bool answered = kept && state_.phase() == ConnectionPhase::InDoubt;
    if (answered && *kept) {
        undo_.clear();
        change(ConnectionEvent::OutcomeSettled);
        rt::clearError();
        return true;
    }
    if (answered) {
        undoWrites();
        change(ConnectionEvent::OutcomeSettled);
        setErrorFrom(commitNotKept());
        return false;
    }
    // Not known: the rows stay remembered as written, which the next save finds out.
    undo_.clear();
    if (state_.phase() == ConnectionPhase::InDoubt) {
        change(ConnectionEvent::SessionLeft, ConnectionFacts::because(commitUnknown()));
    }
    setErrorFrom(commitUnknown());
    return false;
}

bool Connection::commitTransaction() {
    switch (checkBeforeCommit()) {
    case BeforeCommit::Lost:
        return dropLostTransaction(true);
    case BeforeCommit::Ended:
        return refuseEndedCommit();
    case BeforeCommit::Go:
        break;
    }
    if (ok(endOnServer(SQL_COMMIT))) {
        return finishTransaction(SQL_COMMIT, true);
    }
    const Diagnostic failure = diagnostic();
    if (lostConnection(failure) || !alive()) {
        return settleLostCommit();
    }
    setErrorFrom(failure);
    endOnServer(SQL_ROLLBACK);
    return finishTransaction(SQL_COMMIT, false);
}

bool Connection::endTransaction(SQLSMALLINT how) {
    if (!state_.inTransaction()) {
        return true;
    }
    return how == SQL_COMMIT ? commitTransaction() : rollbackTransaction();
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
