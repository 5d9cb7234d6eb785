#pragma once

// Telling that a statement a window sent to the server (a list's, a selection's) failed.

#include <string_view>

namespace services {

// A server that cannot be reached is told as such, once in the user's turn, with `notDone`
// ("Popis nije izrađen."); any other failure as one sentence, "Greška: " and the thread's last
// error in words with its number.
void tellStatementFailed(std::string_view notDone);

} // namespace services
