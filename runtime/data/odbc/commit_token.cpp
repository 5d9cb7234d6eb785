// The commit tokens (commit_token.h): written before a transaction's first write, asked for
// before its COMMIT and after a commit whose reply was lost, and removed later: a station's
// previous one by its next writing transaction, the day-old ones after a commit.
#include "runtime/data/odbc/commit_token.h"

#include "runtime/core/runtime_lock.h"
#include "runtime/data/failure_kind.h"
#include "runtime/data/odbc/api.h"
#include "runtime/data/odbc/diagnostics.h"
#include "runtime/data/odbc/statement_log.h"

#include <chrono>
#include <random>

namespace rt::data::odbc {

namespace {

// A connection removes the tokens older than a day that stations left behind once a day, at
// most this many in one transaction (more left, the next transaction goes on).
constexpr auto oldTokenSweepInterval = std::chrono::hours(24);
constexpr std::size_t oldTokensAtOnce = 500;

// A token no other transaction has: random, positive as a signed number.
std::uint64_t newToken() {
    thread_local std::mt19937_64 numbers{std::random_device{}()};
    std::uint64_t token = 0;
    while (token == 0) {
        token = numbers() & 0x7fffffffffffffffULL;
    }
    return token;
}

std::string tokenTable() {
    return "`" + std::string(commitTokenTable) + "`";
}

} // namespace

std::string commitTokenTableSql(std::string_view name) {
    return "CREATE TABLE " + std::string(name) +
           " (\n"
           "  `oznaka` BIGINT(20) UNSIGNED NOT NULL,\n"
           "  `upisano` DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,\n"
           "  PRIMARY KEY (`oznaka`),\n"
           "  KEY `KUPISANO` (`upisano`)\n"
           ") ENGINE=InnoDB DEFAULT CHARSET=cp1250 COLLATE=cp1250_croatian_ci";
}

void Connection::removePreviousToken() {
    // Known until a transaction that removed it commits: a rollback puts it back.
    if (previousToken_) {
        Diagnostic ignored;
        executeOnce("DELETE FROM " + tokenTable() +
                        " WHERE oznaka=" + std::to_string(*previousToken_),
                    ignored);
    }
}

void Connection::sweepOldTokens() {
    const auto now = std::chrono::steady_clock::now();
    if (sweptAt_ && now - *sweptAt_ < oldTokenSweepInterval) {
        return;
    }
    // After a writing transaction committed, on its own, outside any save: found by a read that
    // locks nothing and removed by their keys, without waiting for a token another station
    // holds (the removal is then left for a later time). In a serializable session the server
    // would make the read a locking one: there the old tokens are left for a later time. The
    // condition on the isolation is a constant, so the server reads no row then, and answers
    // the token 0, which no transaction has, to say that it did not look.
    Statement old(shared_from_this());
    if (!old.executeDirect("(SELECT oznaka FROM " + tokenTable() +
                           " WHERE @@SESSION.tx_isolation <> 'SERIALIZABLE'"
                           " AND upisano < NOW() - INTERVAL 1 DAY LIMIT " +
                           std::to_string(oldTokensAtOnce) +
                           ") UNION ALL SELECT 0 FROM DUAL"
                           " WHERE @@SESSION.tx_isolation = 'SERIALIZABLE'")) {
        return;
    }
    std::string keys;
    std::size_t found = 0;
    bool looked = true;
    Row row;
    bool failed = false;
    while (old.fetch(row, failed)) {
        if (row.empty() || !row[0]) {
            continue;
        }
        if (*row[0] == "0") {
            looked = false;
            continue;
        }
        keys += (keys.empty() ? "" : ",") + *row[0];
        ++found;
    }
    old.closeCursor();
    if (failed || !looked) {
        return;
    }
    Diagnostic failure;
    if (keys.empty() || (executeOnce("SET STATEMENT innodb_lock_wait_timeout=0 FOR DELETE FROM " +
                                         tokenTable() + " WHERE oznaka IN (" + keys + ")",
                                     failure) &&
                         found < oldTokensAtOnce)) {
        sweptAt_ = now;
    }
}

void Connection::tokensCommitted(std::optional<std::uint64_t> token) {
    if (token) {
        previousToken_ = token;
    }
}

void Connection::noteWrite() {
    if (state_.phase() != ConnectionPhase::Clean) {
        return; // outside a transaction, or not its first write
    }
    change(ConnectionEvent::Write);
    // A failure to write it leaves the transaction as lost (the next statement says so) or
    // without a token, as an older database's.
    writeCommitToken();
}

std::optional<bool> Connection::tokenStillHeld() {
    const std::optional<std::uint64_t> token = state_.token();
    if (!token) {
        return true;
    }
    const std::uint64_t generation = generation_;
    const SQLHSTMT stmt = newStatement();
    if (stmt == SQL_NULL_HSTMT) {
        return std::nullopt;
    }
    const std::string sql =
        "SELECT COUNT(*) FROM " + tokenTable() + " WHERE oznaka=" + std::to_string(*token);
    StatementLog::note(sql);
    SQLBIGINT count = -1;
    bool answered = false;
    {
        rt::RuntimeUnlock unlock;
        const ServerWait waiting(watched_);
        SQLLEN indicator = 0;
        answered = ok(SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.data())),
                                    static_cast<SQLINTEGER>(sql.size()))) &&
                   ok(SQLFetch(stmt)) &&
                   ok(SQLGetData(stmt, 1, SQL_C_SBIGINT, &count, sizeof count, &indicator));
    }
    Diagnostic failure;
    if (!answered) {
        failure = diagnose(SQL_HANDLE_STMT, stmt);
        noteIfTransactionEnded(failure);
    }
    releaseStatement(stmt, generation);
    if (!answered) {
        return std::nullopt;
    }
    return count > 0;
}

bool Connection::writeCommitToken() {
    if (state_.phase() != ConnectionPhase::Wrote || noTokenTable_) {
        return true;
    }
    removePreviousToken();
    const std::uint64_t token = newToken();
    Diagnostic failure;
    if (executeOnce("INSERT INTO " + tokenTable() + " (oznaka) VALUES (" + std::to_string(token) +
                        ")",
                    failure)) {
        change(ConnectionEvent::TokenWritten, ConnectionFacts::ofToken(token));
        return true;
    }
    if (classify(failure.state, failure.nativeCode) == FailureKind::MissingTable) {
        noTokenTable_ = true; // an older database: its commits are checked by their witness
        return true;
    }
    if (lostConnection(failure) || !alive()) {
        change(ConnectionEvent::ConnectionLost);
        return false;
    }
    return true;
}

std::optional<bool> Connection::tokenKept(std::uint64_t token) {
    // A locking read waits for a transaction of the lost session that the server is still
    // ending, and so sees what it left.
    Statement check(shared_from_this());
    if (!check.executeDirect("SELECT 1 FROM " + tokenTable() +
                             " WHERE oznaka=" + std::to_string(token) + " LOCK IN SHARE MODE")) {
        return std::nullopt;
    }
    const std::optional<bool> found = check.givesRow();
    if (!found) {
        return std::nullopt;
    }
    if (*found) {
        tokensCommitted(token);
    }
    return found;
}

} // namespace rt::data::odbc
