/*
 * Passes the coordinate set to DOPISNICEPREGLED through a per-thread variable, set just before
 * that window runs synchronously on the same thread.
 */
#include "services/desktop/postcard_queue.h"

#include "services/desktop/window_catalog.h"

namespace shell {

namespace {

thread_local std::int32_t queueSet = 0;

} // namespace

void openPostcardQueue(std::int32_t coordinateSet) {
    queueSet = coordinateSet;
    callWindow("DOPISNICEPREGLED");
}

std::int32_t postcardQueueSet() {
    return queueSet;
}

} // namespace shell
