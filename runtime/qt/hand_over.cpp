#include "runtime/qt/hand_over.h"

#include <atomic>

namespace rt::qt::handOver {

namespace {

// Every give is a read-modify-write of the one counter, so a take reads a value that follows
// every give before it and synchronises with all of them.
std::atomic<unsigned> counter{0};

} // namespace

void give() noexcept {
    counter.fetch_add(1, std::memory_order_release);
}

void take() noexcept {
    static_cast<void>(counter.load(std::memory_order_acquire));
}

} // namespace rt::qt::handOver
