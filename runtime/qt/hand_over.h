#pragma once

// Work handed to the main thread through Qt's queued calls, and results handed back. Qt
// orders the two threads with primitives of its own, inside a library that the thread
// checker does not see into; these mark the same hand-over in a form that it sees: `give`
// (a release) before a call is queued and when the work is done, `take` (an acquire) when
// the work starts and when the caller goes on with its results. An atomic add or load each.

namespace rt::qt::handOver {

void give() noexcept;
void take() noexcept;

} // namespace rt::qt::handOver
