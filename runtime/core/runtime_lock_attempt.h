#pragma once

// An attempt at the process-wide runtime lock (runtime_lock.h) that never waits for it.

namespace rt {

// Takes the runtime lock for its lifetime only when no thread holds it at the moment of the
// attempt (it never waits for it); taken() says whether it did. A thread that holds the lock
// already has it taken.
class RuntimeLockAttempt {
public:
    RuntimeLockAttempt();
    ~RuntimeLockAttempt();
    RuntimeLockAttempt(const RuntimeLockAttempt&) = delete;
    RuntimeLockAttempt& operator=(const RuntimeLockAttempt&) = delete;

    bool taken() const { return taken_; }

private:
    bool acquired_ = false;
    bool taken_ = false;
};

} // namespace rt
