/*
 * Hands out 100 evenly spaced values between two limits, one per call, from per-thread state that
 * SETUPREALSTOPS resets.
 */
#include "services/desktop/scroll_stops.h"

#include <cstdint>

namespace {

struct StopState {
    double low = 0;
    double high = 0;
    double step = 0;
    std::int32_t current = 0;
};

thread_local StopState stops;

} // namespace

void SETUPREALSTOPS(double low, double high) {
    stops = StopState{low, high, (high - low) / 99, 0};
}

double NEXTREALSTOP() {
    ++stops.current;
    const std::int32_t n = stops.current - 1;
    if (n == 0) {
        return stops.low;
    }
    // Returning high directly avoids the rounding error of low + 99 * step.
    if (n == 99) {
        return stops.high;
    }
    return stops.low + stops.step * n;
}
