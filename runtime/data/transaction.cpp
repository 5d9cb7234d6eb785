/*
 * Runs a transaction over the tables given to logout on the calling thread: it collects their
 * distinct drivers, refuses drivers on two different server connections, begins each in order, and
 * records them in thread-local state so commit and rollback end every one of them. Transaction
 * wraps this for a scope, rolling back in its destructor unless commit or rollback was called.
 * Before rolling back, rollback records whether a connection reported that the server ended the
 * transaction, which lastRollbackEndedByMeeting returns.
 */
#include "runtime/data/transaction.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/transaction_guard.h"
#include "runtime/data/odbc/table_driver.h"

#include <algorithm>

namespace rt::data {

namespace {

// The drivers taking part in the calling thread's transaction.
struct ThreadTransaction {
    bool active = false;
    std::vector<Driver*> drivers;
};
thread_local ThreadTransaction current;
// Set by each rollback of an active transaction and cleared by each logout.
thread_local std::optional<rt::Failure> endedByMeeting;

// A statement's failure that ended the transaction of one of the drivers' connections, or the
// server's having ended it unseen.
std::optional<rt::Failure> meetingThatEnded(const std::vector<Driver*>& drivers) {
    for (const Driver* d : drivers) {
        // Only server table drivers with a connection can report an ended transaction; others are
        // skipped.
        const auto* onServer = dynamic_cast<const odbc::TableDriver*>(d);
        if (onServer == nullptr || !onServer->connection()) {
            continue;
        }
        if (const auto ended = onServer->connection()->endedByAsked()) {
            // The first such connection wins; its native code, as text, and its message go into
            // the Failure.
            return rt::Failure{
                rt::error::FileSystemError, std::to_string(ended->nativeCode), ended->message, {}};
        }
    }
    return std::nullopt;
}

} // namespace

bool logout(std::chrono::milliseconds lockTimeout, const std::vector<TableBase*>& tables) {
    rt::clearError();
    endedByMeeting.reset();
    if (current.active) {
        rt::setFileSystemError("LOGOUT", "a transaction is already in progress on this thread");
        return false;
    }
    std::vector<Driver*> drivers;
    for (TableBase* t : tables) {
        Driver* d = t->driver();
        if (d == nullptr) {
            rt::setError(rt::error::FileNotOpen);
            return false;
        }
        // Tables sharing one driver are begun and committed once.
        if (std::find(drivers.begin(), drivers.end(), d) == drivers.end()) {
            drivers.push_back(d);
        }
    }
    // A transaction is one connection's: over two, it would commit twice and could wait on
    // its own locks.
    const odbc::Connection* connection = nullptr;
    for (const Driver* d : drivers) {
        const auto* onServer = dynamic_cast<const odbc::TableDriver*>(d);
        const odbc::Connection* c = onServer != nullptr ? onServer->connection().get() : nullptr;
        if (c != nullptr && connection != nullptr && c != connection) {
            rt::setFileSystemError(
                "LOGOUT", rt::utf8ToCp1250("Transakcija ne može obuhvatiti tablice na dvije "
                                           "različite veze s bazom podataka."));
            return false;
        }
        // Drivers without a connection leave the connection seen so far unchanged.
        connection = c != nullptr ? c : connection;
    }
    for (std::size_t i = 0; i < drivers.size(); ++i) {
        if (!drivers[i]->begin(lockTimeout)) {
            // The error is saved before rolling back, since the rollbacks could overwrite it; the
            // caller sees the begin's failure.
            const int code = rt::errorCode();
            const std::string fileCode = rt::fileErrorCode();
            const std::string fileText = rt::fileError();
            for (std::size_t j = 0; j < i; ++j) {
                drivers[j]->rollback();
            }
            rt::setError(code, fileCode, fileText);
            return false;
        }
    }
    current.active = true;
    current.drivers = std::move(drivers);
    rt::markTransactionOpen(true);
    return true;
}

bool logout(std::chrono::milliseconds lockTimeout, std::initializer_list<TableBase*> tables) {
    return logout(lockTimeout, std::vector<TableBase*>(tables));
}

bool commit() {
    rt::clearError();
    if (!current.active) {
        return true;
    }
    bool ok = true;
    for (Driver* d : current.drivers) {
        // After the first failed commit, the remaining drivers are rolled back; those committed
        // before it stay committed.
        if (ok && !d->commit()) {
            ok = false;
        } else if (!ok) {
            d->rollback();
        }
    }
    // State is reset whatever the outcome, so the thread is out of its transaction even when
    // commit failed.
    current = ThreadTransaction{};
    rt::markTransactionOpen(false);
    return ok;
}

bool rollback() {
    if (!current.active) {
        return true;
    }
    endedByMeeting = meetingThatEnded(current.drivers);
    bool ok = true;
    for (Driver* d : current.drivers) {
        // Every driver is rolled back even after one fails.
        ok = d->rollback() && ok;
    }
    current = ThreadTransaction{};
    rt::markTransactionOpen(false);
    return ok;
}

bool inTransaction() {
    return current.active;
}

std::optional<rt::Failure> lastRollbackEndedByMeeting() {
    return endedByMeeting;
}

Transaction::Transaction(std::initializer_list<TableBase*> tables,
                         std::chrono::milliseconds lockTimeout)
    : started_(logout(lockTimeout, tables)) {}

Transaction::~Transaction() {
    if (started_ && !finished_) {
        rollback();
    }
}

bool Transaction::commit() {
    // Marked finished even when it never started, so the destructor has nothing left to do.
    finished_ = true;
    return started_ && rt::data::commit();
}

bool Transaction::rollback() {
    finished_ = true;
    return started_ && rt::data::rollback();
}

} // namespace rt::data
