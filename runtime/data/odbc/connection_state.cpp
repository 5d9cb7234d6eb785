#include "runtime/data/odbc/connection_state.h"

#include <utility>

namespace rt::data::odbc {

namespace {

constexpr std::array<std::string_view, connectionPhases> phaseNames = {
    "Idle", "Clean", "Wrote", "Ended", "Lost", "InDoubt", "Gone", "Unreachable"};

constexpr std::array<std::string_view, connectionEvents> eventNames = {
    "Begin",          "Write",       "TokenWritten", "ServerEnded",
    "ConnectionLost", "Committed",   "RolledBack",   "CommitReplyLost",
    "OutcomeSettled", "SessionLeft", "Reconnected",  "ConnectFailed"};

} // namespace

std::string_view nameOf(ConnectionPhase phase) {
    return phaseNames[static_cast<std::size_t>(phase)];
}

std::string_view nameOf(ConnectionEvent event) {
    return eventNames[static_cast<std::size_t>(event)];
}

TransitionRefused::TransitionRefused(ConnectionPhase phase, ConnectionEvent event)
    : std::logic_error("connection state: the event " + std::string(nameOf(event)) +
                       " is refused in the phase " + std::string(nameOf(phase))),
      phase_(phase), event_(event) {}

void ConnectionState::apply(Event event, Facts facts) {
    const std::optional<Phase> next = nextPhase(phase_, event);
    if (!next) {
        throw TransitionRefused(phase_, event);
    }
    take(event, facts);
    phase_ = *next;
    if (!holdsTransaction(phase_)) {
        transaction_ = {};
    }
}

void ConnectionState::take(Event event, Facts& facts) {
    switch (event) {
    case Event::Begin:
        if (phase_ == Phase::Idle) {
            transaction_ = {}; // a new transaction; a second begin joins the open one
        }
        break;
    case Event::TokenWritten:
        transaction_.token = facts.token;
        break;
    case Event::ServerEnded:
        if (!transaction_.endedBy) { // the first failure that ended it is the one told
            transaction_.endedBy = std::move(facts.why);
            transaction_.leaveSession = facts.leaveSession;
        }
        break;
    case Event::SessionLeft:
    case Event::ConnectFailed:
        brokenBy_ = std::move(facts.why);
        brokenInTurn_ = facts.turn;
        break;
    default:
        break;
    }
}

void ConnectionState::noteWitness(CommitWitness w) {
    if (phase_ == Phase::Clean || phase_ == Phase::Wrote) {
        transaction_.witness = std::move(w);
    }
}

std::string transitionTableMarkdown() {
    std::string table = "| phase \\ event |";
    std::string rule = "|---|";
    for (const std::string_view event : eventNames) {
        table += " " + std::string(event) + " |";
        rule += "---|";
    }
    table += "\n" + rule + "\n";
    for (std::size_t p = 0; p < connectionPhases; ++p) {
        table += "| " + std::string(phaseNames[p]) + " |";
        for (std::size_t e = 0; e < connectionEvents; ++e) {
            const std::optional<ConnectionPhase> next = transitions[p][e];
            table += " " + (next ? std::string(nameOf(*next)) : std::string("—")) + " |";
        }
        table += "\n";
    }
    return table;
}

} // namespace rt::data::odbc
