// The connection handles of a Connection and the statement handles made on them.
//
// A connection made anew in place (the server went, or a session was left after a deadlock)
// takes a new connection handle. Statements made on the old one hold their handles until their
// next use, when they follow the connection (Statement::follow), or until they end. The old
// connection handle is counted down by each statement handle freed, and the last one gives it
// up: it is disconnected (which closes its socket) and freed then, never while a statement
// handle of it may still be used. A station that makes its connection anew hundreds of times a
// day (a cluster with writes on several nodes ends many transactions) thus holds no more
// old connection handles than it has statements not yet used since.
#include "runtime/core/runtime_lock.h"
#include "runtime/data/odbc/api.h"
#include "runtime/data/odbc/diagnostics.h"

#include <algorithm>

namespace rt::data::odbc {

SQLHSTMT Connection::newStatement() {
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (dbc_ == SQL_NULL_HDBC || !ok(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt))) {
        return SQL_NULL_HSTMT;
    }
    ++statementsOut_;
    return stmt;
}

void Connection::freeStatement(SQLHSTMT stmt, std::uint64_t generation) {
    if (stmt == SQL_NULL_HSTMT) {
        return;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    if (generation == generation_) {
        --statementsOut_;
        return;
    }
    const auto old = std::find_if(replaced_.begin(), replaced_.end(),
                                  [&](const Replaced& r) { return r.generation == generation; });
    if (old == replaced_.end() || --old->statementsOut > 0) {
        return;
    }
    const SQLHDBC dbc = old->dbc;
    replaced_.erase(old);
    giveUp(dbc);
}

void Connection::replaceHandle(SQLHDBC fresh) {
    const SQLHDBC old = std::exchange(dbc_, fresh);
    const std::size_t out = std::exchange(statementsOut_, 0);
    if (old != SQL_NULL_HDBC && out > 0) {
        replaced_.push_back(Replaced{old, generation_, out});
    }
    ++generation_;
    if (old != SQL_NULL_HDBC && out == 0) {
        giveUp(old);
    }
}

void Connection::giveUp(SQLHDBC dbc) {
    // The driver guards what its connections share, so connections are given up side by side
    // with connects and with each other; a thread that says goodbye to the server does not hold
    // the runtime lock.
    const rt::RuntimeUnlock unlock;
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
}

} // namespace rt::data::odbc
