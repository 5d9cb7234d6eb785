#include "runtime/core/runtime_lock.h"

#include "runtime/core/runtime_lock_attempt.h"

#include <mutex>

namespace rt {

namespace {

// Constant-initialised and trivially destroyed, so it stays usable while the process ends.
constinit std::mutex runtimeMutex;
thread_local bool holdingRuntimeMutex = false;

void takeRuntimeMutex() {
    runtimeMutex.lock();
    holdingRuntimeMutex = true;
}

void releaseRuntimeMutex() {
    holdingRuntimeMutex = false;
    runtimeMutex.unlock();
}

} // namespace

bool holdsRuntimeLock() noexcept {
    return holdingRuntimeMutex;
}

RuntimeLock::RuntimeLock() : acquired_(!holdingRuntimeMutex) {
    if (acquired_) {
        takeRuntimeMutex();
    }
}

RuntimeLock::~RuntimeLock() {
    if (acquired_) {
        releaseRuntimeMutex();
    }
}

RuntimeLockAttempt::RuntimeLockAttempt() {
    if (holdingRuntimeMutex) {
        taken_ = true;
        return;
    }
    // A failure of try_lock without a holder is allowed by the standard, though rare: a few
    // attempts tell a free lock from a held one.
    for (int attempt = 0; attempt < 100 && !acquired_; ++attempt) {
        acquired_ = runtimeMutex.try_lock();
    }
    if (acquired_) {
        holdingRuntimeMutex = true;
    }
    taken_ = acquired_;
}

RuntimeLockAttempt::~RuntimeLockAttempt() {
    if (acquired_) {
        releaseRuntimeMutex();
    }
}

RuntimeUnlock::RuntimeUnlock() : released_(holdingRuntimeMutex) {
    if (released_) {
        releaseRuntimeMutex();
    }
}

RuntimeUnlock::~RuntimeUnlock() {
    if (released_) {
        takeRuntimeMutex();
    }
}

} // namespace rt
