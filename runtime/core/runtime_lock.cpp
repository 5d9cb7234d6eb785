#include "runtime/core/runtime_lock.h"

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
