#pragma once

// The process-wide runtime lock. A procedure thread holds it while it runs its own code and
// releases it only while it waits: for its next event, for the answer of a dialog, or for a
// long external call (a program it waits for, an office file being read or written). So the
// threads' code never runs at the same time, and the globals shared by all threads need no
// locks of their own.
//
// Threads started by startThread() take the lock themselves. Another thread (the GUI
// thread, a test driving the windows) takes it with RuntimeLock when it reads or changes
// what procedure threads own.

namespace rt {

// Whether the calling thread holds the runtime lock.
bool holdsRuntimeLock() noexcept;

// Holds the runtime lock for its lifetime; does nothing when the thread already holds it.
class RuntimeLock {
public:
    RuntimeLock();
    ~RuntimeLock();
    RuntimeLock(const RuntimeLock&) = delete;
    RuntimeLock& operator=(const RuntimeLock&) = delete;

private:
    bool acquired_;
};

// Releases the runtime lock for its lifetime and takes it back at the end; does nothing when
// the thread does not hold it. Use it around a long external call. Around a wait for an event
// or a dialog answer use IdleWait (thread.h), which also marks the thread idle.
class RuntimeUnlock {
public:
    RuntimeUnlock();
    ~RuntimeUnlock();
    RuntimeUnlock(const RuntimeUnlock&) = delete;
    RuntimeUnlock& operator=(const RuntimeUnlock&) = delete;

private:
    bool released_;
};

} // namespace rt
