#pragma once

// The postcard queue as other windows open it: the browse DOPISNICEPREGLED takes the number of
// the coordinate set with which its print buttons print. The postcard subsystem registers the
// window under its name; the caller hands the set over here:
//
//     shell::openPostcardQueue(criteria.KORDINATEDOPISNICE);

#include <cstdint>

namespace shell {

// Runs DOPISNICEPREGLED on the calling thread with the coordinate set `coordinateSet` and
// waits until its window closes (the catalogue's message when it is not built).
void openPostcardQueue(std::int32_t coordinateSet);

// The set of the queue being opened on this thread (the argument of DOPISNICEPREGLED).
std::int32_t postcardQueueSet();

} // namespace shell
