#pragma once

#include "runtime/core/failure.h"

#include <string_view>

// Telling a failure to reach the database server from the failures of a table: code that
// would otherwise take a failed open for a table of an older layout asks this first.

namespace rt::data {

// Whether the calling thread's last error says that the database server cannot be reached:
// no connection could be made (no such data source, server down or busy, access or database
// refused) or the connection there was has been lost (see failure_kind.h).
bool connectionFailed();

// The same of an error given by its code and the driver's code.
bool connectionFailed(int code, std::string_view fileCode);

// The SQLSTATE of a commit whose reply was lost and whose outcome the server could not be asked
// about ("transaction resolution unknown"): a connection failure after which the changes may
// have been kept.
inline constexpr std::string_view commitOutcomeUnknownState = "08007";

// Whether the error of that code says that whether a commit was kept is not known.
bool commitOutcomeUnknown(int code, std::string_view fileCode);

// Whether a write failed that way (the table driver's single writes fail so when their reply
// was lost): it may be stored, so it is told "not known", never "not written". The thread's
// last error, or a failure taken from it. Every place that counts or names writes that failed
// (a form, a fill, a send, a tidy-up job) reads the outcome here.
bool outcomeUnknown();
bool outcomeUnknown(const rt::Failure& failure);

// A connection to the database server has been made (by any thread of the program), and
// whether one ever was: a server that the program never reached is not a lost one.
void noteServerReached();
bool serverReached();

// Whether the loss of the server is to be told to the user now: the first time in the calling
// thread's turn (runtime/core/user_turn.h), so that one action of the user, whatever
// statements it ran, brings one message. Marks it told.
bool connectionFailureToTell();

// Whether the loss of the server has been told in the calling thread's turn: the failures
// that follow from it in the same turn are no news to the user.
bool connectionFailureTold();

} // namespace rt::data
