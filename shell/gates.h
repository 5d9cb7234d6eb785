#pragma once

// The two administrator gates. Both ask for the administrator password, whose salted hash is
// a program setting (program_settings.h); the typed text counts with its letter case and
// without its trailing blanks.

#include <string_view>

// "Kontrola lozinka": the right password opens the users list (the window "LOZINKE" of the
// window catalog) on this thread, again at each "Potvrda"; a wrong one shows a message and
// closes the gate. A settings file that cannot be used, or a malformed password hash, shows
// what is wrong and closes the gate as well. Started by the frame on a thread of its own.
void LOZINKEULAZ();

// "Kontrola ulaza": each right password starts the batch corrections DODATNEKOREKCIJE on a
// thread of its own; a wrong one, or settings that cannot be used, show a message and the gate
// stays open. Runs on the frame's
// thread.
void KONTROLAULAZAUKOREKCIJE();

namespace shell {

// Whether `typed` is the administrator password; false whenever the password's hash cannot be
// used (administratorPasswordProblem).
bool isAdministratorPassword(std::string_view typed);

} // namespace shell
