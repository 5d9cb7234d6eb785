#pragma once

// What a failure the database server or its driver told means, and what the program does about
// it. Every place that looks at a server's error number asks here: the number is read into a
// kind once, and the kind and where it struck (a statement outside a transaction, one inside
// a transaction, the COMMIT) give the one thing done about it.
//
//   kind \ where        outside                 inside                   at the commit
//   lost server         fail (broken)           transaction lost         outcome asked
//   lost reply          make anew, read again   transaction lost         outcome asked
//   busy                fail, server alive      fail, server alive       fail, server alive
//   refused             fail (broken)           fail                     fail
//   not ready           fail (next server)      fail                     fail
//   deadlock            run again               ended, left on a node    ended, left on a node
//   lock wait           run again               ended                    fail
//   forgotten (1243)    prepare, run again      ended unseen, left       fail
//   duplicate key       fail (code 40)          fail (code 40)           fail (code 40)
//   missing table       fail                    fail                     fail
//   timed out           fail                    fail                     fail
//   other               fail                    fail                     fail
//
// "ended": the server rolled the transaction back (a deadlock) or undid the statement (a lock
// wait); the transaction's commit is refused after a rollback and the save runs again whole.
// "left on a node": on a node of a synchronous cluster the session is not used again after a
// deadlock (its replies may be out of step), on a single server it is rolled back in place.
// "ended unseen, left": a cluster's node let the transaction's prepared statements go when it
// ended the transaction for another node's write; the transaction ends as after a deadlock and
// the session is always left.

#include <cstdint>
#include <string_view>

namespace rt::data {

enum class FailureKind : std::uint8_t {
    None,               // no failure the server or the driver named
    LostServer,         // no connection could be made: the server cannot be reached
    LostReply,          // the connection went during a call: its reply is lost
    Busy,               // the server answers but takes no more connections now
    Refused,            // the server refuses the login or the database
    NotReady,           // a cluster's node that is not ready for use
    Deadlock,           // the server ended the transaction for another's
    LockWait,           // a row was waited for longer than the lock timeout
    StatementForgotten, // the server no longer knows a prepared statement
    DuplicateKey,       // a key the table already holds
    MissingTable,       // no such table
    TimedOut,           // the driver gave up waiting for the reply
    Other,
};

// Where a failure struck.
enum class FailedAt : std::uint8_t {
    Outside,  // a statement that commits on its own
    Inside,   // a statement of an open transaction
    AtCommit, // the transaction's COMMIT
};

// What is done about a failure.
enum class Response : std::uint8_t {
    Fail,                   // told to the caller as it is
    FailServerAlive,        // told; the connection is not taken as lost
    MakeAnew,               // the connection made anew; a read runs again, a write does not
    TransactionLost,        // the work went with the connection; rollback succeeds
    AskCommitOutcome,       // the server asked whether it kept the transaction
    RunAgain,               // the write, alone, runs again (a save's retry)
    PrepareAgain,           // the statement prepared again and run again
    TransactionEnded,       // the transaction ends; its save runs again whole
    TransactionEndedOnNode, // the same; on a cluster's node the session is left
    TransactionEndedUnseen, // the same, and the session is always left
};

// The kind of a failure by its SQLSTATE and the server's (or the client library's) number.
FailureKind classify(std::string_view sqlState, long nativeCode);
// The same by the number alone, as a runtime error keeps it (its driver code: the number, or
// the SQLSTATE when the server gave none).
FailureKind classifyCode(std::string_view driverCode);

// The table above.
Response responseTo(FailureKind kind, FailedAt where);

// Whether the kind ends a transaction on the server, so that its save runs again whole.
bool endsTransaction(FailureKind kind);
// Whether a connection is gone with this kind of failure (lost server or lost reply).
bool connectionGone(FailureKind kind);

} // namespace rt::data
