// The state of one connection to the server, as one value: the phase it is in, with what the
// phase holds (the open transaction's witness, token and the failure that ended it; why a
// connection is broken and since which turn). Its owner is the Connection it describes
// (runtime/data/odbc/api.h), which changes it only by apply(), one event at a time, as the table
// `transitions` below says; an event the table refuses in a phase throws TransitionRefused and
// changes nothing.
#pragma once

#include "runtime/data/odbc/commit_witness.h"
#include "runtime/data/odbc/diagnostic.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace rt::data::odbc {

// The phases of a connection.
enum class ConnectionPhase : std::uint8_t {
    Idle,        // connected; each statement commits on its own
    Clean,       // a transaction is open and has written nothing yet
    Wrote,       // a transaction is open and has written (its commit token, once written)
    Ended,       // the server ended the open transaction (a deadlock, a lock wait, a node's
                 // end unseen): its commit is refused, its rollback rolls back or leaves the
                 // session; endedBy() says why, leaveSession() which
    Lost,        // the connection went while a transaction was open: its work is gone
    InDoubt,     // the reply to the COMMIT was lost: the server is being asked whether it kept it
    Gone,        // the session was left (or lost): the next use makes the connection anew
    Unreachable, // a connect failed in a turn of the user: not tried again in that turn
};
inline constexpr std::size_t connectionPhases = 8;

// What happens to a connection.
enum class ConnectionEvent : std::uint8_t {
    Begin,           // a transaction begins (a second begin joins the one open)
    Write,           // a statement that may change data runs
    TokenWritten,    // the open transaction wrote its commit token
    ServerEnded,     // a statement's failure says the server ended the open transaction
    ConnectionLost,  // the connection went
    Committed,       // the server answered the COMMIT
    RolledBack,      // the server answered the ROLLBACK (or the failed COMMIT's)
    CommitReplyLost, // the COMMIT's reply was lost
    OutcomeSettled,  // the server said whether it kept the commit whose reply was lost
    SessionLeft,     // the session is given up: the next use makes the connection anew
    Reconnected,     // the connection was made anew
    ConnectFailed,   // making the connection (anew) failed
};
inline constexpr std::size_t connectionEvents = 12;

std::string_view nameOf(ConnectionPhase phase);
std::string_view nameOf(ConnectionEvent event);

namespace transition {
using P = ConnectionPhase;
inline constexpr std::optional<P> no = std::nullopt; // refused
inline constexpr std::optional<P> Idle = P::Idle, Clean = P::Clean, Wrote = P::Wrote,
                                  Ended = P::Ended, Lost = P::Lost, InDoubt = P::InDoubt,
                                  Gone = P::Gone, Unreachable = P::Unreachable;
} // namespace transition

// The phase each event leads to from each phase; `no`: the event is refused there.
// clang-format off
inline constexpr std::array<std::array<std::optional<ConnectionPhase>, connectionEvents>,
                            connectionPhases> transitions = [] {
    using namespace transition;
    return std::array<std::array<std::optional<ConnectionPhase>, connectionEvents>, connectionPhases>{{
    //              Begin  Write  TokenWritten ServerEnded ConnectionLost Committed RolledBack CommitReplyLost OutcomeSettled SessionLeft Reconnected  ConnectFailed
    /* Idle */      {Clean, Idle,  no,          no,         no,            no,       no,        no,             no,            no,         Idle,        Unreachable},
    /* Clean */     {Clean, Wrote, no,          Ended,      Lost,          Idle,     Idle,      InDoubt,        no,            no,         no,          no},
    /* Wrote */     {Wrote, Wrote, Wrote,       Ended,      Lost,          Idle,     Idle,      InDoubt,        no,            no,         no,          no},
    /* Ended */     {Ended, Ended, no,          Ended,      Lost,          no,       Idle,      no,             no,            Gone,       no,          no},
    /* Lost */      {Lost,  Lost,  no,          Lost,       Lost,          no,       no,        no,             no,            Gone,       no,          no},
    /* InDoubt */   {no,    no,    no,          no,         no,            no,       no,        no,             Idle,          Gone,       InDoubt,     Unreachable},
    /* Gone */      {no,    no,    no,          no,         no,            no,       no,        no,             no,            no,         Idle,        Unreachable},
    /* Unreachable*/{no,    no,    no,          no,         no,            no,       no,        no,             no,            no,         Idle,        Unreachable},
    }};
}();
// clang-format on

// The phase `event` leads to from `phase`; nothing when the table refuses it.
constexpr std::optional<ConnectionPhase> nextPhase(ConnectionPhase phase, ConnectionEvent event) {
    return transitions[static_cast<std::size_t>(phase)][static_cast<std::size_t>(event)];
}

// An event that the table refuses in the phase it came in: a fault of the driver's.
class TransitionRefused : public std::logic_error {
public:
    TransitionRefused(ConnectionPhase phase, ConnectionEvent event);
    ConnectionPhase phase() const { return phase_; }
    ConnectionEvent event() const { return event_; }

private:
    ConnectionPhase phase_;
    ConnectionEvent event_;
};

// What an event brings: the failure of ServerEnded, SessionLeft and ConnectFailed, whether
// ServerEnded leaves the session, the turn of ConnectFailed, the token of TokenWritten.
struct ConnectionFacts {
    Diagnostic why;
    bool leaveSession = false;
    std::optional<std::uint64_t> turn;
    std::optional<std::uint64_t> token;

    // Why the transaction ended or the session was left; whether the session is to be left.
    static ConnectionFacts because(Diagnostic why, bool leaveSession = false) {
        ConnectionFacts facts;
        facts.why = std::move(why);
        facts.leaveSession = leaveSession;
        return facts;
    }
    // Why a connect failed, in the user's turn `turn`.
    static ConnectionFacts failedConnect(Diagnostic why, std::uint64_t turn) {
        ConnectionFacts facts;
        facts.why = std::move(why);
        facts.turn = turn;
        return facts;
    }
    static ConnectionFacts ofToken(std::uint64_t token) {
        ConnectionFacts facts;
        facts.token = token;
        return facts;
    }
};

class ConnectionState {
public:
    using Phase = ConnectionPhase;
    using Event = ConnectionEvent;

    using Facts = ConnectionFacts;

    // Moves to the phase the table gives for `event`, taking what the event brings; throws
    // TransitionRefused, the state unchanged, when the table refuses it.
    void apply(Event event, Facts facts = {});

    Phase phase() const { return phase_; }
    // A transaction is open on the server or was lost with the connection (its rollback is
    // still to come).
    bool inTransaction() const {
        return phase_ == Phase::Clean || phase_ == Phase::Wrote || phase_ == Phase::Ended ||
               phase_ == Phase::Lost;
    }
    bool transactionLost() const { return phase_ == Phase::Lost; }
    bool broken() const { return phase_ == Phase::Gone || phase_ == Phase::Unreachable; }

    // Why the connection is broken; only when broken().
    const Diagnostic& brokenBy() const { return brokenBy_; }
    // Whether a broken connection may be made anew in the user's turn `turn`: not in the turn
    // in which a connect failed already.
    bool mayConnectIn(std::uint64_t turn) const {
        return phase_ != Phase::Unreachable || !brokenInTurn_ || *brokenInTurn_ != turn;
    }

    // The open transaction's (or the one whose commit is in doubt): its witness, its token, the
    // failure that ended it on the server and whether its session is to be left for it.
    const std::optional<CommitWitness>& witness() const { return transaction_.witness; }
    const std::optional<std::uint64_t>& token() const { return transaction_.token; }
    const std::optional<Diagnostic>& endedBy() const { return transaction_.endedBy; }
    bool leaveSession() const { return transaction_.leaveSession; }
    // The open transaction's latest write tells by `w` whether it was kept; ignored outside an
    // open transaction.
    void noteWitness(CommitWitness w);

private:
    struct Transaction {
        std::optional<CommitWitness> witness;
        std::optional<std::uint64_t> token;
        std::optional<Diagnostic> endedBy;
        bool leaveSession = false;
    };
    static bool holdsTransaction(Phase phase) {
        return phase != Phase::Idle && phase != Phase::Gone && phase != Phase::Unreachable;
    }
    void take(Event event, Facts& facts);

    Phase phase_ = Phase::Idle;
    Transaction transaction_;
    Diagnostic brokenBy_;
    std::optional<std::uint64_t> brokenInTurn_;
};

// The table above in Markdown, one row a phase and one column an event ("—": refused), as
// docs/architecture.md shows it.
std::string transitionTableMarkdown();

} // namespace rt::data::odbc
