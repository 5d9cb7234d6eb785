#pragma once

// Telling the user that the database server cannot be reached (stopped, or the network gone):
// one message for one action of the user, "Nema veze s bazom podataka!" with what was not
// done and the server's own text, shown after the thread's open transaction, whose work the
// server has dropped, is rolled back. The connection is made anew at the next action.

#include "runtime/core/failure.h"

#include <string_view>

namespace services {

// Tells it, unless it was told already in this turn of the user (runtime/core/user_turn.h).
// `notDone` says in a sentence what did not happen ("Davanje nije upisano."); the server's text
// is the thread's last error, in words, with its number. When the error is a commit whose reply
// was lost and whose outcome could not be asked, the message says instead that whether it was
// saved is not known.
void tellConnectionLost(std::string_view notDone = {});
// The same with the reason found on another thread (rt::Failure::reason()).
void tellConnectionLost(std::string_view notDone, std::string_view reason);

// When the thread's last error says that the server cannot be reached: tells it as above and
// answers true; otherwise answers false and shows nothing.
bool toldConnectionLost(std::string_view notDone);
// The same when the failure that ended a save says so, whatever the thread's error became
// after it (a rollback, a connection made anew).
bool toldConnectionLost(std::string_view notDone, const rt::Failure& failure);

} // namespace services
