// Statement handles inside a transaction: never freed or given another text while it is open.
//
// Freeing a handle, or preparing another text on it, makes the driver send the closing of the
// server's prepared statement, a command to which the server sends no reply. A cluster's node
// that has ended the open transaction while the session was idle (a replicated transaction met
// its rows) tells so at the session's next command; when that command is the closing, the end
// goes unseen, or the node refuses the closing (it was not even logged) and may send its error
// as a reply all the same, which the driver would read as the reply to the next statement.
// With no closing inside a transaction, the node tells the transaction's end in the reply to the
// next statement, and the save runs again whole; the kept handles are freed once the
// transaction has ended, when nothing is left for a node to end. (A session whose transaction a
// deadlock ended is left altogether, see leaveEndedSession in transaction.cpp.)
#include "runtime/data/odbc/api.h"
#include "runtime/data/odbc/diagnostics.h"

#include <utility>

namespace rt::data::odbc {

void Connection::releaseStatement(SQLHSTMT stmt, std::uint64_t generation) {
    if (stmt == SQL_NULL_HSTMT) {
        return;
    }
    if (state_.inTransaction()) {
        heldStatements_.push_back(HeldStatement{stmt, generation});
        return;
    }
    freeStatement(stmt, generation);
}

void Connection::freeHeldStatements() {
    if (state_.inTransaction()) {
        return;
    }
    for (const HeldStatement& held : std::exchange(heldStatements_, {})) {
        freeStatement(held.stmt, held.generation);
    }
}

bool Statement::freshHandleInTransaction() {
    if (!used_ || !connection_->inTransaction()) {
        used_ = true;
        return true;
    }
    const SQLHSTMT fresh = connection_->newStatement();
    if (fresh == SQL_NULL_HSTMT) {
        failure_ = connection_->diagnostic();
        return false;
    }
    connection_->releaseStatement(std::exchange(stmt_, fresh),
                                  std::exchange(generation_, connection_->generation()));
    columnsBound_ = false;
    block_.clear();
    blockState_ = BlockState::Unset;
    return true;
}

} // namespace rt::data::odbc
