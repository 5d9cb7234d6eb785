// Recovery after a lost reply: which failures mean the connection is gone, making it anew when
// no transaction is lost with it, and a statement following its connection to the new one. A
// statement that may change data is never run again after its reply was lost; only a read is.
// (The session left behind is ended in session_lifetime.cpp.)
#include "runtime/core/error.h"
#include "runtime/core/runtime_lock.h"
#include "runtime/data/failure_kind.h"
#include "runtime/data/odbc/api.h"
#include "runtime/data/odbc/connection_timeouts.h"
#include "runtime/data/odbc/diagnostics.h"

#include <string>

namespace rt::data::odbc {

bool Connection::lostConnection(const Diagnostic& d) {
    return connectionGone(classify(d.state, d.nativeCode));
}

bool Connection::recoverAfter(const Diagnostic& d) {
    // A call on a connection that has died may leave no diagnostic, or one of its own: the
    // connection tells.
    if (!lostConnection(d) && alive()) {
        return false;
    }
    if (state_.inTransaction()) {
        change(ConnectionEvent::ConnectionLost);
        return false;
    }
    return reconnect();
}

namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The first word of a statement text, in capitals (at most 8 letters), after blanks and
// opening brackets.
std::string firstWord(std::string_view sql) {
    const std::size_t start = sql.find_first_not_of(" \t\n\r(");
    std::string word;
    for (std::size_t at = start; at < sql.size() && word.size() < 8 && isLetter(sql[at]); ++at) {
        word += static_cast<char>(sql[at] >= 'a' ? sql[at] - 'a' + 'A' : sql[at]);
    }
    return word;
}

} // namespace

bool onlyReads(std::string_view sql) {
    // A locking read belongs to a transaction, which a lost connection has ended anyway.
    const std::string word = firstWord(sql);
    return word == "SELECT" || word == "SHOW" || word == "SET" || word == "DESCRIBE" ||
           word == "EXPLAIN";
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
    SQLRETURN r;
    {
        const rt::RuntimeUnlock unlock;
        const ServerWait waiting(connection_->watched()); // the server prepares the statement
        r = SQLPrepare(stmt_, reinterpret_cast<SQLCHAR*>(prepared_.data()),
                       static_cast<SQLINTEGER>(prepared_.size()));
    }
    if (ok(r)) {
        unprepared_ = false;
        return true;
    }
    // The handle holds no statement now; executing it would be out of sequence (HY010). The
    // next use takes a new handle and prepares the text again (see follow()).
    unprepared_ = true;
    failure_ = diagnostic();
    return false;
}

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
    if (run() || recoveredInPlace(run)) {
        return true;
    }
    return recoveredAfterLoss(sql, run);
}

bool Statement::recoveredInPlace(const std::function<bool()>& run) {
    const Response response =
        responseTo(classify(failure_.state, failure_.nativeCode),
                   connection_->inTransaction() ? FailedAt::Inside : FailedAt::Outside);
    if (response == Response::PrepareAgain && !prepared_.empty()) {
        return prepareAgain() && run();
    }
    if (response == Response::TransactionEndedUnseen && !prepared_.empty()) {
        // A node of a cluster lets a transaction's prepared statements go when it ends the
        // transaction for a replicated one that met it, and may say no more than this: the
        // transaction ends as the table of failures says, and the statement is prepared again
        // for the next.
        connection_->noteIfTransactionEnded(failure_);
        prepareAgain();
    }
    return false;
}

bool Statement::recoveredAfterLoss(std::string_view sql, const std::function<bool()>& run) {
    const bool inTransaction = connection_->inTransaction();
    const bool reads = onlyReads(sql);
    if (!connection_->recoverAfter(failure_)) {
        // Lost, and the server cannot be reached again now: a write outside a transaction may
        // have run.
        replyLost_ = !inTransaction && !reads && connection_->state().broken();
        setErrorFrom(connection_->explain(failure_));
        return false;
    }
    // Made anew. The statement may have run before the reply was lost: only a read runs again.
    if (!reads) {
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
    setErrorFrom(connection_->explain(failure_));
    return false;
}

} // namespace rt::data::odbc
