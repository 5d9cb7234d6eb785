// The state of one connection to the server, as one value. Its owner is the Connection it
// describes (runtime/data/odbc/api.h); nothing else changes it.
//
//   Open ──begin──> InTransaction ──commit/rollback──> Open
//     │                  │ the server went
//     │                  v
//     │            TransactionLost ──rollback──> (made anew) Open, or Broken
//     │ the server went and could not be reached again
//     v
//   Broken ──made anew (at most once in a turn of the thread's user)──> Open
#pragma once

#include "runtime/data/odbc/diagnostic.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace rt::data::odbc {

class ConnectionState {
public:
    enum class Phase : std::uint8_t {
        Open,            // connected; each statement commits on its own
        InTransaction,   // a transaction is open
        TransactionLost, // the connection went while a transaction was open: its work is gone
        Broken,          // lost, and not made anew: brokenBy() says why
    };

    Phase phase() const { return phase_; }
    bool inTransaction() const {
        return phase_ == Phase::InTransaction || phase_ == Phase::TransactionLost;
    }
    bool transactionLost() const { return phase_ == Phase::TransactionLost; }
    bool broken() const { return phase_ == Phase::Broken; }

    // Why the connection is broken; only when broken().
    const Diagnostic& brokenBy() const { return brokenBy_; }
    // Whether a broken connection may be made anew in the user's turn `turn`: not in the turn
    // in which a connect failed already.
    bool mayConnectIn(std::uint64_t turn) const {
        return !broken() || !brokenInTurn_ || *brokenInTurn_ != turn;
    }

    void began() { phase_ = Phase::InTransaction; }
    void ended() { phase_ = Phase::Open; }
    void lostTransaction() { phase_ = Phase::TransactionLost; }
    void connected() { phase_ = Phase::Open; }
    // A connect failed in the user's turn `turn`; without a turn, the connection went and
    // no connect was tried yet (the next use tries one).
    void broke(Diagnostic why, std::optional<std::uint64_t> turn) {
        phase_ = Phase::Broken;
        brokenBy_ = std::move(why);
        brokenInTurn_ = turn;
    }

private:
    Phase phase_ = Phase::Open;
    Diagnostic brokenBy_;
    std::optional<std::uint64_t> brokenInTurn_;
};

} // namespace rt::data::odbc
