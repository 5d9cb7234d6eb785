#pragma once

// The turns of a thread's user: a thread's work from the moment its user acts until it waits
// for its user again is one turn, however many events the action gave (a click on a button
// gives the button the focus and presses it). What should be said once for what the user did,
// such as that the database server cannot be reached, is said once a turn.

#include <cstdint>

namespace rt {

// The calling thread's turns so far.
std::uint64_t userTurn();

// The calling thread waits for its user: the turn ends.
void endUserTurn();

} // namespace rt
