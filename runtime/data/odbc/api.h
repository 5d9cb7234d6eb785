// A small RAII layer over the ODBC C API (ANSI functions: texts pass as cp1250 bytes).
#pragma once

#include "runtime/data/odbc/commit_witness.h"
#include "runtime/data/odbc/connection_state.h"
#include "runtime/data/odbc/diagnostic.h"
#include "runtime/data/odbc/session_watch.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <sql.h>
#include <sqlext.h>
#include <string>
#include <string_view>
#include <vector>

namespace rt::data::odbc {

// Leaves the runtime error for a failed call: 1062 duplicate key gives 40, everything else
// 90 with the server's code and text.
void setErrorFrom(const Diagnostic& d);

class Environment;

// One cell of a fetched row: nullopt is SQL NULL.
using Cell = std::optional<std::string>;
using Row = std::vector<Cell>;

// A session a connection left when it was made anew: the server's number of it, its mark (the
// named lock it holds while it lives), when its server had started, and its server (of a list).
struct AbandonedSession {
    std::int64_t id = 0;
    std::optional<std::string> mark;
    std::optional<std::int64_t> serverStarted;
    std::string server;
    bool mayStillRun = true;
};

class Connection : public std::enable_shared_from_this<Connection> {
public:
    // Connects with the connection string (its password is never shown); nullptr and the
    // runtime error set on failure. With `readUncommitted` the connection's reads see what the
    // transactions of other connections have written and not committed yet (kept when the
    // connection is made anew).
    static std::shared_ptr<Connection> connect(const std::string& connectionString,
                                               bool readUncommitted = false);
    // The same, for a connection that lasts: when the server cannot be reached now, the
    // connection is there but broken (the error set), and usable() connects it later.
    static std::shared_ptr<Connection> lasting(const std::string& connectionString,
                                               bool readUncommitted = false);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    SQLHDBC handle() const { return dbc_; }
    Diagnostic diagnostic() const;

    // The watch over the session while a call waits for the server (see session_watch.h); none
    // when the connection's replies have a timeout of their own.
    const std::shared_ptr<WatchedSession>& watched() const { return watched_; }

    // Whether the server still answers on this connection.
    bool alive() const;

    // Whether a diagnostic says that the connection to the server is lost (the server went
    // away or was restarted, or closed the connection).
    static bool lostConnection(const Diagnostic& d);

    // After a call failed with `d`: when it lost the connection outside a transaction, the
    // connection is made anew in place (statements follow at their next use, see Statement)
    // and the answer is true, so the caller may find out what its statement did and run a read
    // once more. Inside a transaction the server has dropped the transaction's work: the
    // transaction is lost (its rollback succeeds, its commit fails) and the answer is false.
    bool recoverAfter(const Diagnostic& d);

    // Whether the connection can be used: one that was lost is made anew now, and one whose
    // connect failed at most once in a turn of the thread's user (a server that cannot be
    // reached is not asked again for every statement of one action). False with the error set
    // (that of the failed connect).
    bool usable();

    // Makes a connection that no longer answers anew, in place, on the terms of usable().
    bool renew();

    // What a failed call's diagnostic means for the connection: the failed connect of a
    // connection that cannot be made anew, or a lost connection where a call on a dead
    // connection left no diagnostic of its own; otherwise `d` itself. A failure that ended
    // the open transaction on the server or undid one of its statements (a deadlock, a lock
    // wait) ends the transaction here too: whatever its caller makes of the failure, the
    // commit fails with it (after a rollback), and the save runs again whole.
    Diagnostic explain(const Diagnostic& d);
    // Keeps a failure that ended the open transaction on the server (see explain()).
    void noteIfTransactionEnded(const Diagnostic& d);

    // Counts the times the connection was made anew.
    std::uint64_t generation() const { return generation_; }

    // Runs a statement without parameters or results; false with the error set. A statement
    // that may change data is not run again after a lost connection.
    bool execute(std::string_view sql);

    // Transactions: a second begin joins the one in progress. A commit whose reply was lost
    // asks the server, on the connection made anew, whether it kept the transaction (see
    // witness()): kept, the commit succeeded; not kept or not known, it fails and says which.
    bool begin(std::chrono::milliseconds lockTimeout);
    bool commit();
    bool rollback();
    bool inTransaction() const { return state_.inTransaction(); }
    // The failure of a statement that ended the open transaction on the server (a deadlock or
    // a lock wait timeout), whatever its caller made of it; none when no statement did.
    const std::optional<Diagnostic>& endedBy() const { return state_.endedBy(); }
    // The same, and asked of the server when no statement said so: a transaction whose commit
    // token is gone was ended unseen (see commit_token.h), which is told as a deadlock.
    std::optional<Diagnostic> endedByAsked();
    const ConnectionState& state() const { return state_; }

    // The open transaction's latest write tells by this whether the transaction was kept,
    // where the database has no table of commit tokens (see commit_token.h).
    void witness(CommitWitness w);

    // A statement that may change data is about to run in the open transaction: before the
    // first, the transaction writes a token of its own, by which a commit whose reply is lost
    // is found out for certain, and by which the commit finds out that the server ended the
    // transaction unseen (see commit_token.h).
    void noteWrite();

    // Counts the transactions begun on the connection: a table driver tells by it whether it
    // has written in the open one yet.
    std::uint64_t transactionNumber() const { return transactions_; }
    // Run when the open transaction is rolled back or its work is lost (not when it commits):
    // a table driver puts back what it remembers of its row from before the transaction's
    // writes, so that a save run again finds the row as the server still holds it. Kept only
    // while the caller keeps `undo`.
    void onRollback(const std::shared_ptr<std::function<void()>>& undo);

    // The server's id of the connection's session (CONNECTION_ID()), when it could be read.
    std::optional<std::int64_t> sessionId() const { return sessionId_; }
    // The session's mark: the named lock it holds for as long as it lives (none when the
    // server did not give it), which another session is given exactly when this one is gone.
    const std::optional<std::string>& sessionMark() const { return sessionMark_; }
    // Whether a session that the connection had before it was made anew could not be seen
    // ended (on any server of a list): a write it was running may still land, so what it left
    // is not known. Every session left is kept until it is seen ended, a second loss included.
    bool abandonedMayRun() const;
    // The same of the sessions left on the server the connection now reaches.
    bool abandonedMayRunHere() const;
    const std::vector<AbandonedSession>& abandonedSessions() const { return abandoned_; }
    // Ends a session this connection left (see AbandonedSession), with any statement the
    // server still runs for it, and waits until the server has ended it: only then can a check
    // see for certain what that session's write or commit left. False when the session may
    // still be there.
    bool endAbandonedSession(const AbandonedSession& left);

    // A new statement handle on the connection's present handle (of generation()); null when
    // none could be made (diagnostic() says why). It is given back with releaseStatement() or
    // freeStatement(), with that generation.
    SQLHSTMT newStatement();
    // Frees a statement handle of this connection, made in the connection's generation
    // `generation`. Inside a transaction the handle is kept until the transaction has ended:
    // freeing it sends the server the closing of its prepared statement, a command without a
    // reply, at which a cluster's node that has ended the transaction meanwhile (for another
    // node's write) cannot tell the end in step (see statement_handles.cpp).
    void releaseStatement(SQLHSTMT stmt, std::uint64_t generation);
    // Frees a statement handle at once, inside a transaction too: for a handle of a connection
    // handle that was replaced (its closing goes to the session that was left, not to the
    // transaction's).
    void freeStatement(SQLHSTMT stmt, std::uint64_t generation);
    // The connection handles replaced by connections made anew that are still held, each until
    // the last statement handle made on it is freed (see connection_handles.cpp).
    std::size_t replacedHandles() const { return replaced_.size(); }

private:
    // Frees the handles that releaseStatement kept, once no transaction is open.
    void freeHeldStatements();
    // The present handle is replaced by `fresh` (a connection made anew): the old one is given
    // up now when no statement handle of it is left, or else once the last one is freed.
    void replaceHandle(SQLHDBC fresh);
    // Disconnects and frees a connection handle that has no statement handles left.
    static void giveUp(SQLHDBC dbc);
    Connection(std::shared_ptr<Environment> env, SQLHDBC dbc, std::string connectionString,
               bool readUncommitted);
    // A transaction's end, in its steps: endTransaction() chooses the commit or the rollback;
    // neither calls itself, and each ends in one of the outcomes below it.
    bool endTransaction(SQLSMALLINT how);
    bool commitTransaction();
    bool rollbackTransaction();
    // What the commit finds before its COMMIT leaves: the work is gone with the connection,
    // the server ended the transaction, or the COMMIT may go.
    enum class BeforeCommit : std::uint8_t { Go, Lost, Ended };
    BeforeCommit checkBeforeCommit();
    // The transaction's work went with the connection: the commit fails, the rollback succeeds.
    bool dropLostTransaction(bool committing);
    // The COMMIT's reply was lost: the server asked whether it kept the work.
    bool settleLostCommit();
    // After the server's answer to the COMMIT or ROLLBACK (`success`): the remembered rows,
    // the tokens, the session's settings; answers `success`, the error of a failure kept.
    bool finishTransaction(SQLSMALLINT how, bool success);
    // The end of the transaction sent to the server, and the switch of autocommit, each
    // without the runtime lock while the network is waited on.
    SQLRETURN endOnServer(SQLSMALLINT how);
    bool switchAutocommit(bool on);
    // Ends a transaction that the server ended, on a cluster's node, by leaving its session (the
    // next use makes the connection anew); the rollback succeeds.
    bool leaveEndedSession();
    // Rolls back a transaction that a failed statement ended and fails with that failure.
    bool refuseEndedCommit();
    // Whether the open transaction still holds its commit token (true without one); nothing
    // when it cannot be asked (a failure that ended the transaction is kept, see explain()).
    std::optional<bool> tokenStillHeld();
    // After the reply to a COMMIT was lost: whether the server kept the transaction, or
    // nothing when that cannot be found out.
    std::optional<bool> keptAfterLostCommit();
    // The same, asked by the transaction's token or else its witness on the server reached.
    std::optional<bool> keptOnThisServer(const std::optional<CommitWitness>& w,
                                         std::optional<std::uint64_t> token);
    // On a connection made anew on another server of a list than the one the COMMIT went to:
    // whether that server is a node of a synchronous cluster, and its reads on the session
    // from now on wait until the node has applied every transaction the cluster ordered before
    // them (see server_state.cpp). False for a server that is not such a node: what it holds
    // says nothing of what the other one committed.
    bool readsTheClustersState();
    // Connects to the server(s) of `server` (a connection string, or one server of the list
    // `connectionString` names), for a connection that keeps `connectionString` to be made
    // anew with. With `mustBeReady` a server that takes the connection but refuses statements
    // fails the connect with its refusal.
    // `lostInSetUp`: the connection was made and lost while its session was set up.
    static std::shared_ptr<Connection> connectTo(const std::string& server,
                                                 const std::string& connectionString,
                                                 bool readUncommitted, bool mustBeReady,
                                                 bool& lostInSetUp);
    // The same, with one more session when the first one's set-up lost its connection.
    static std::shared_ptr<Connection> connectOnce(const std::string& server,
                                                   const std::string& connectionString,
                                                   bool readUncommitted, bool mustBeReady);
    bool reconnect();
    // Runs the new session's own statements, each once: readiness, isolation, its number, its
    // mark, its server. False with `failure` when the connection cannot be used: a refusal, or
    // a lost connection (which the connect meets with a new session, never from in here).
    bool setUpSession(bool mustBeReady, Diagnostic& failure);
    // Takes the session's mark and reads its number, whether the server is a cluster's node
    // and when it started; false only when the connection was lost meanwhile.
    bool readSessionFacts(Diagnostic& failure);
    // Runs a statement once and reads its first row as text (empty: no row); nothing with
    // `failure` set when it failed. Never makes the connection anew.
    std::optional<Row> answerOnce(std::string_view sql, Diagnostic& failure);
    bool endUnmarkedSession(const AbandonedSession& left);
    // Ends the sessions left on the server now reached; those ended are forgotten.
    void settleAbandonedSessions();
    // Before a COMMIT: writes the transaction's own token, kept in its state. False when the
    // transaction's work is lost meanwhile.
    bool writeCommitToken();
    // Removes the token of the connection's last committed writing transaction.
    void removePreviousToken();
    // Removes the tokens older than a day that stations left behind, when the connection has
    // not done so in the last day (see sweptAt_): after a writing transaction committed,
    // outside it, waiting for no lock.
    void sweepOldTokens();
    // The open transaction committed with its `token`: the token is the one the connection
    // removes next.
    void tokensCommitted(std::optional<std::uint64_t> token);
    // After a commit whose reply is lost: whether the server kept the token (nothing when it
    // cannot be asked), and the token removed then.
    std::optional<bool> tokenKept(std::uint64_t token);
    // The remembered row images put back (a rollback) or forgotten (a commit).
    void undoWrites();
    bool executeOnce(std::string_view sql, Diagnostic& failure);
    // The session's settings for a transaction, or back to the server's own after it.
    bool setTransactionSession(std::chrono::milliseconds lockTimeout);
    bool resetTransactionSession();

    // Applies `event` to the connection's state (see connection_state.h).
    void change(ConnectionEvent event, ConnectionFacts facts = {});

    std::shared_ptr<Environment> env_;
    SQLHDBC dbc_;
    std::string connectionString_;
    bool readUncommitted_ = false;
    std::uint64_t generation_ = 0;
    // Statement handles out on the present connection handle (made and not yet freed).
    std::size_t statementsOut_ = 0;
    // Connection handles that were replaced while statements still held handles made on them:
    // a statement lets its handle go at its next use (it follows the connection, see
    // Statement::follow) or when it ends, and the last one to go gives the connection handle up.
    struct Replaced {
        SQLHDBC dbc = SQL_NULL_HDBC;
        std::uint64_t generation = 0;
        std::size_t statementsOut = 0;
    };
    std::vector<Replaced> replaced_;
    // The phase, the open transaction's facts and why the connection is broken: every
    // change goes through change(), as the table of connection_state.h says.
    ConnectionState state_;
    std::shared_ptr<WatchedSession> watched_;
    std::optional<std::uint64_t> previousToken_; // a committed one, removed in the next
    // When the connection last removed the day-old tokens (never yet: its first writing
    // transaction's commit does).
    std::optional<std::chrono::steady_clock::time_point> sweptAt_;
    bool noTokenTable_ = false; // the database has no table of commit tokens
    std::uint64_t transactions_ = 0;
    std::vector<std::weak_ptr<std::function<void()>>> undo_;
    std::optional<std::int64_t> sessionId_;
    std::optional<std::string> sessionMark_; // the named lock the session holds while it lives
    // The sessions this connection left that may still run (they could not be seen ended).
    std::vector<AbandonedSession> abandoned_;
    // When the server started (its clock less its uptime, in seconds since 1970), as the
    // session read it when it was made.
    std::optional<std::int64_t> serverStarted_;
    // The server of the session, read only when the connection goes to a list of servers
    // (empty otherwise): an abandoned session is ended only on its own server.
    std::string server_;
    // The server is a node of a synchronous cluster (read when the session takes its mark).
    bool clusterNode_ = false;
    // Statement handles given up inside the open transaction (see releaseStatement()).
    struct HeldStatement {
        SQLHSTMT stmt = SQL_NULL_HSTMT;
        std::uint64_t generation = 0; // of the connection handle it was made on
    };
    std::vector<HeldStatement> heldStatements_;
};

// A cell seen in the statement's own buffers, valid until the next fetch.
using CellView = std::optional<std::string_view>;

class Statement {
public:
    explicit Statement(std::shared_ptr<Connection> connection);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool prepare(std::string_view sql);
    // Executes the prepared statement with these parameters.
    bool execute(const std::vector<Parameter>& parameters);
    // Executes the prepared statement once for each set of parameters, all sets sent to the
    // server together (an array of parameter sets). Every set has as many parameters as the
    // statement, and a parameter's kind is the same in every set (or Null). False with the
    // error set when any set failed.
    bool executeEach(const std::vector<std::vector<Parameter>>& sets);
    // Executes a statement text directly (no parameters).
    bool executeDirect(std::string_view sql);

    // Columns of the result (0 when there is none).
    int columnCount();
    // Binds every column as text with room for `width` bytes each (see setColumnWidths).
    void setColumnWidths(std::vector<std::size_t> widths) { widths_ = std::move(widths); }
    // Fetches the next row into `row`; false at the end (no error) or on failure (error set,
    // `failed` true).
    bool fetch(Row& row, bool& failed);
    // The same, with the cells as views that stay valid until the next fetch.
    bool fetchView(std::vector<CellView>& row, bool& failed);
    // Reads the result in blocks of rows: when every column of the result has a bounded
    // width (no long texts), the columns are bound to arrays and one call reads many rows.
    // Otherwise, and for statements that bind their own widths, rows are read one by one.
    void fetchInBlocks() { blocks_ = true; }
    // Rows changed by the last statement.
    std::int64_t rowCount();
    // Whether the last execution failed because the connection was lost after the statement
    // may have reached the server, outside a transaction, and it was not run again because it
    // may change data: the connection is made anew, and the caller finds out what it did.
    bool replyLost() const { return replyLost_; }
    void closeCursor();
    // Whether the executed statement gave a row, its cursor closed after; nothing when reading
    // it failed.
    std::optional<bool> givesRow();
    Diagnostic diagnostic() const;

private:
    bool bindColumns();
    // SQLFetch, without the runtime lock and under the session watch.
    SQLRETURN fetchFromServer();
    bool readCell(SQLUSMALLINT column, Cell& cell);
    bool fetchRow(Row& row, bool& failed);
    // Binds the result's columns to arrays of rows; false when a column has no bounded width.
    bool readsBlocks();
    bool bindBlock();
    void dropBlock();
    // Moves to the next row of the block, reading the next block when this one is done.
    bool nextBlockRow(bool& failed);
    CellView blockCell(std::size_t column) const;
    // Makes the statement anew on a connection that was made anew, or on a new handle when
    // its prepare failed (prepared again either way).
    bool follow();
    // Whether the statement's text is to be prepared again before it runs: its last prepare
    // failed, and the handle holds no statement.
    bool needsPrepare() const { return unprepared_ && !prepared_.empty(); }
    // Prepares prepared_ on the handle; false with the failure in failure_, the statement then
    // marked to be prepared again at its next use.
    bool prepareHandle();
    // Before the handle takes another statement text: inside a transaction a handle that has
    // held one is given to the connection (see Connection::releaseStatement) and a new one is
    // taken, so that no prepared statement is closed while the transaction is open.
    bool freshHandleInTransaction();
    // Runs `run` (which leaves its failure in failure_); a prepared statement the server no
    // longer knows is prepared again, and run again outside a transaction (inside one, the
    // transaction is taken as ended by a deadlock); when it lost the connection outside
    // a transaction, the connection is made anew and a statement that only reads (`sql`) is run
    // once more; one that may change data is not (replyLost()).
    bool runRecovering(std::string_view sql, const std::function<bool()>& run);
    // After `run` failed on the session: a prepared statement the server forgot is prepared
    // again (and run again outside a transaction), as the table of failures says.
    bool recoveredInPlace(const std::function<bool()>& run);
    // After that: a lost connection made anew, and a read run once more on it.
    bool recoveredAfterLoss(std::string_view sql, const std::function<bool()>& run);
    // Prepares the statement's text again on its handle, after the server answered that it
    // knows no such prepared statement.
    bool prepareAgain();
    bool executePrepared(const std::vector<Parameter>& parameters);
    bool executeArray(const std::vector<std::vector<Parameter>>& sets);
    // Binds the parameters `c` of every set as one column of values.
    SQLRETURN bindParameterColumn(const std::vector<std::vector<Parameter>>& sets, std::size_t c);
    bool executeText(std::string_view sql);

    std::shared_ptr<Connection> connection_;
    SQLHSTMT stmt_ = SQL_NULL_HSTMT;
    std::uint64_t generation_ = 0; // of the connection when the handle was made
    std::string prepared_;         // the prepared text, empty when none
    bool used_ = false;            // the handle has been given a statement text
    bool unprepared_ = false;      // the last prepare of prepared_ failed
    Diagnostic failure_;           // of the last failed call
    bool replyLost_ = false;
    std::vector<std::size_t> widths_;
    struct Bound {
        std::vector<char> buffer;
        SQLLEN indicator = 0;
    };
    std::vector<Bound> bound_;
    bool columnsBound_ = false;
    // Block reading: each column's cells side by side, `cellWidth` bytes each (the text and
    // its terminating zero), with one indicator per row.
    struct BlockColumn {
        std::size_t cellWidth = 0;
        std::vector<char> cells;
        std::vector<SQLLEN> indicators;
    };
    bool blocks_ = false;
    enum class BlockState : std::uint8_t { Unset, Bound, Unusable } blockState_ = BlockState::Unset;
    std::vector<BlockColumn> block_;
    SQLULEN blockFetched_ = 0; // rows in the block
    SQLULEN blockNext_ = 0;    // the next row to hand out
    Row scratch_;              // the row read one by one when blocks are not usable
    // Parameter storage lives until the next execute.
    std::vector<std::int64_t> integers_;
    std::vector<std::string> texts_;
    std::vector<SQLLEN> indicators_;
    // The same for arrays of parameter sets: one column of values per parameter.
    struct ParameterColumn {
        std::vector<std::int64_t> integers;
        std::vector<char> texts; // fixed-width elements
        std::vector<SQLLEN> indicators;
    };
    std::vector<ParameterColumn> columns_;
    std::vector<SQLUSMALLINT> setStatuses_;
};

// Whether a statement text only reads or sets the session (SELECT, SHOW, SET...), so that it
// may be run once more after a lost connection.
bool onlyReads(std::string_view sql);

// The calling thread's connections (runtime/data/odbc/thread_connections.cpp owns them): one
// per thread and owner string, shared by every table of the thread on that owner and made anew
// in place when lost, made on first use; nullptr with the error set when the owner is not
// valid. A server that cannot be reached gives a broken connection (its usable() says why).
std::shared_ptr<Connection> threadConnection(const std::string& owner);
// The calling thread's second connection for an owner, for the reads of the latest state of
// a table (Driver::latestHighest): it takes part in no transaction and reads uncommitted rows.
std::shared_ptr<Connection> threadLatestConnection(const std::string& owner);
// The calling thread no longer owns its connections made for servers the program no longer
// goes to (server_hosts.h): one that no table holds is closed now, one that tables hold closes
// with the last of them. Another thread does the same for its own at its next connection.
void letFormerConnectionsGo();

} // namespace rt::data::odbc
