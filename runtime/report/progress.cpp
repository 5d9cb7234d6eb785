/*
 * Derives a whole percentage from atomic done and total counts: each change to either calls
 * update(), which stores the percentage that percent() and text() then read.
 */
#include "runtime/report/progress.h"

#include <algorithm>
#include <cstdio>

namespace rt::report {

Progress::Progress(long long total) noexcept : total_(std::max(total, 1LL)) {}

void Progress::setTotal(long long total) noexcept {
    total_.store(std::max(total, 1LL));
    update();
}

bool Progress::setDone(long long done) noexcept {
    done_.store(done);
    return update();
}

bool Progress::advance(long long count) noexcept {
    done_.fetch_add(count);
    return update();
}

bool Progress::update() noexcept {
    const long long done = std::max(done_.load(), 0LL);
    const long long total = total_.load();
    // done is held within 0 .. total and total is at least 1, so 3 done of 8 gives 300 / 8 = 37,
    // and more done than total gives 100.
    const int percent = static_cast<int>(std::min(done, total) * 100 / total);
    if (percent_.exchange(percent) == percent) {
        return false;
    }
    changed_.store(true);
    return true;
}

std::string Progress::text() const {
    if (!changed_.load()) {
        return "0% Completed";
    }
    char text[24];
    std::snprintf(text, sizeof text, "%3d%% Completed", percent_.load());
    return text;
}

} // namespace rt::report
