/*
 * Keeps one process-wide row limit and the wake callbacks of the fills it stopped, both guarded by
 * one mutex.
 */
#include "runtime/core/fill_hold.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace rt {

namespace {

struct Hold {
    std::mutex mutex;
    std::optional<std::size_t> rows;
    std::vector<std::function<void()>> waiting;
};

Hold& hold() {
    static Hold held;
    return held;
}

} // namespace

void holdFillsForTests(std::size_t rows) {
    const std::lock_guard lock(hold().mutex);
    hold().rows = rows;
}

void releaseFillsForTests() {
    std::vector<std::function<void()>> waiting;
    {
        const std::lock_guard lock(hold().mutex);
        hold().rows.reset();
        // The wakes run after the mutex is released, so a woken fill can call fillRowsAllowed()
        // again without deadlocking.
        waiting.swap(hold().waiting);
    }
    for (const auto& wake : waiting) {
        wake();
    }
}

std::size_t fillRowsAllowed(std::size_t done, std::size_t wanted, std::function<void()> wake) {
    const std::lock_guard lock(hold().mutex);
    if (!hold().rows) {
        return wanted;
    }
    // With a hold at 100 rows, done 80 and wanted 50 gives 20, and done 100 gives 0.
    const std::size_t allowed = done < *hold().rows ? std::min(wanted, *hold().rows - done) : 0;
    if (allowed == 0 && wake) {
        hold().waiting.push_back(std::move(wake));
    }
    return allowed;
}

} // namespace rt
