// Transactions over several tables of the calling thread.
//
//   rt::data::Transaction t({&DAVATELJI, &EVIDENCIJA}, std::chrono::seconds(2));
//   if (!t.started()) { ... error set ... }
//   ... writes ...
//   if (!t.commit()) ...                // destruction without commit rolls back
//
// The procedural form (logout / commit / rollback) keeps the transaction in progress per
// thread, so that a helper (such as the saving of an error) can roll back what a caller
// began.
#pragma once

#include "runtime/core/failure.h"
#include "runtime/data/table.h"

#include <chrono>
#include <initializer_list>
#include <optional>
#include <vector>

namespace rt::data {

// Begins a transaction over the tables (all open on this thread); statements wait for
// row locks at most `lockTimeout`. Fails when one is already in progress on the thread.
bool logout(std::chrono::milliseconds lockTimeout, std::initializer_list<TableBase*> tables);
bool logout(std::chrono::milliseconds lockTimeout, const std::vector<TableBase*>& tables);
// Commits / rolls back the thread's transaction; without one they do nothing and succeed.
bool commit();
bool rollback();
bool inTransaction();

// The server's failure that ended the thread's last transaction that was rolled back, when a
// statement of it met another save (a deadlock, 1213, or a lock wait timeout, 1205) whatever
// the code that ran it made of that; nothing when none did. Cleared when a transaction begins.
std::optional<rt::Failure> lastRollbackEndedByMeeting();

class Transaction {
public:
    Transaction(std::initializer_list<TableBase*> tables,
                std::chrono::milliseconds lockTimeout = std::chrono::seconds(2));
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool started() const { return started_; }
    bool commit();
    bool rollback();

private:
    bool started_ = false;
    bool finished_ = false;
};

} // namespace rt::data
