/*
 * Counts each thread's turns in a thread-local counter that starts at zero.
 */
#include "runtime/core/user_turn.h"

namespace rt {

namespace {

thread_local std::uint64_t turns = 0;

} // namespace

std::uint64_t userTurn() {
    return turns;
}

void endUserTurn() {
    ++turns;
}

} // namespace rt
