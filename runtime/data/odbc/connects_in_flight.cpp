#include "runtime/data/odbc/connects_in_flight.h"

#include <condition_variable>
#include <mutex>

namespace rt::data::odbc {

namespace {

struct InFlight {
    std::mutex mutex;
    std::condition_variable changed;
    int running = 0;        // connects in flight, questions included
    bool aloneRuns = false; // a connect runs alone
    std::uint64_t started = 0;
    std::uint64_t alone = 0; // connects made alone
};

InFlight& inFlight() {
    static InFlight shared;
    return shared;
}

} // namespace

ConnectInFlight::ConnectInFlight(Kind kind) : kind_(kind) {
    InFlight& all = inFlight();
    std::unique_lock lock(all.mutex);
    // A connect waiting to run alone does not hold new ones back: it would keep a connect to a
    // live server waiting behind one to a server that does not answer.
    if (kind == Kind::Beside) {
        all.changed.wait(lock, [&] { return !all.aloneRuns; });
    } else if (kind == Kind::Alone) {
        all.changed.wait(lock, [&] { return !all.aloneRuns && all.running == 0; });
        all.aloneRuns = true;
        ++all.alone;
    }
    othersAtStart_ = all.running > 0;
    ++all.running;
    startedAs_ = ++all.started;
}

ConnectInFlight::~ConnectInFlight() {
    InFlight& all = inFlight();
    {
        const std::lock_guard lock(all.mutex);
        --all.running;
        if (kind_ == Kind::Alone) {
            all.aloneRuns = false;
        }
    }
    all.changed.notify_all();
}

bool ConnectInFlight::overlapped() const {
    InFlight& all = inFlight();
    const std::lock_guard lock(all.mutex);
    return othersAtStart_ || all.started != startedAs_;
}

std::uint64_t connectsMadeAlone() {
    InFlight& all = inFlight();
    const std::lock_guard lock(all.mutex);
    return all.alone;
}

} // namespace rt::data::odbc
