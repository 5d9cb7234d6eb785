#pragma once

// A save as one transaction that meeting another workstation's save does not fail. When the
// server ends one of two saves that wait for each other's rows (a deadlock) or a save has
// waited for a row longer than its lock timeout (a lock wait), what the save did is rolled back
// and the save runs again from its start, without a word to the person; only the failure of
// its last attempt is handed back. Every save that writes in a transaction goes through here.
//
//   const rt::Status saved = rt::data::runSave({&DAVATELJI, &EVIDENCIJA}, [&]() -> rt::Status {
//       ... the record buffers set up again from what the save was given ...
//       if (!EVIDENCIJA.put()) {
//           return rt::Failure::now(rt::utf8ToCp1250("upis davanja"));
//       }
//       return {};
//   });
//   if (!saved) { ... the transaction is over: tell saved.failure() ... }
//
// A save runs again whole, so it sets up every record buffer it writes from what it was given,
// never from what its previous attempt left in them.

#include "runtime/core/failure.h"
#include "runtime/data/table.h"

#include <chrono>
#include <functional>
#include <string_view>
#include <vector>

namespace rt::data {

// Attempts of one save before the failure of the last is handed back.
inline constexpr int saveAttempts = 5;

// Whether the failure is the server ending a save that met another save (a deadlock, a lock
// wait timeout, or a cluster's node that ended the transaction unseen: every kind that ends a
// transaction, see failure_kind.h): the same save, run again, can succeed.
bool metAnotherSave(const rt::Failure& failure);
// The same of a runtime error's driver code.
bool metAnotherSave(std::string_view driverCode);

// Runs `attempt` until it succeeds, fails for another reason, or saveAttempts have met another
// save. `attempt` leaves nothing behind when it fails (its transaction rolled back). Inside a
// transaction that the thread began before, `attempt` runs once: the whole transaction is the
// save that runs again, and that is its owner's to do.
rt::Status retryMeetings(const std::function<rt::Status()>& attempt);

// A single write outside a transaction (the server commits it alone), run again as
// retryMeetings does when it meets another save; whether it was done, the thread's error set
// when not.
bool writeRetried(const std::function<bool()>& write);

// When a write of codes read before it reads them again (writeRetried with a check): on an
// attempt after one that met another save only, or on every attempt.
enum class CheckCodes { OnRetries, OnEveryAttempt };

// As writeRetried, for a write of codes that were read before it (a category, a drive): an
// attempt runs in a transaction of its own over `tables`, `check` first, which reads those
// codes again with a shared lock held until the write is committed (another workstation may
// have changed or deleted them meanwhile; the save that an attempt met may have). A failure of
// `check` ends the write, the thread's error then saying it (90 with its words, for a failure
// that says it all). With CheckCodes::OnRetries the first attempt is the single write alone, as
// for codes read just before it.
bool writeRetried(const std::vector<TableBase*>& tables, const std::function<rt::Status()>& check,
                  const std::function<bool()>& write, CheckCodes when);

// The save in a transaction of its own over `tables`, whose statements wait for a row at most
// `lockTimeout`: begun, `save` run, committed when it succeeded and rolled back when not, run
// again as retryMeetings does. A failed start or commit is handed back with its step
// ("početak transakcije", "potvrda upisa").
rt::Status runSave(const std::vector<TableBase*>& tables, const std::function<rt::Status()>& save,
                   std::chrono::milliseconds lockTimeout = std::chrono::seconds(2));

// One attempt of runSave, not run again: begun, `save` run, committed when it succeeded and
// rolled back when not. For a write that runs in a transaction of its own only when it runs
// again (inside retryMeetings or writeRetried), its first attempt being a single statement.
rt::Status saveOnce(const std::vector<TableBase*>& tables, const std::function<rt::Status()>& save,
                    std::chrono::milliseconds lockTimeout = std::chrono::seconds(2));

} // namespace rt::data
