#pragma once

// Procedure threads. Every window procedure that the system starts "on a new thread" runs on
// a real thread of its own, which holds the runtime lock (runtime_lock.h) while it runs its
// code. Each thread has its own request and response variables, its own error state
// (error.h) and its own record buffers; code that keeps other per-thread state registers a
// hook with atThreadExit() to release it when the thread ends.
//
// For tests and the headless driver the threads are counted, and each is busy or idle: it is
// idle while it waits for an event or a dialog answer inside an IdleWait. waitUntilAllIdle()
// waits until every procedure thread is idle, i.e. until the program waits for its user.

#include "runtime/core/halt.h"
#include "runtime/core/runtime_lock.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace rt {

// The request passed to the next procedure called on this thread (1 insert, 2 change,
// 3 delete, 4 select, 6 view) and the called procedure's answer (1 completed, 2 cancelled).
// Both are 0 on every new thread.
inline thread_local int GLOBALREQUEST = 0;
inline thread_local int GLOBALRESPONSE = 0;

// Identifies a thread for the life of the process; never 0.
using ThreadId = std::uint64_t;

// The calling thread's id (every thread has one, procedure thread or not).
ThreadId currentThreadId();

// Whether the calling thread was started by startThread() or runMainProcedure().
bool isProcedureThread() noexcept;

// The smallest stack a procedure thread gets. The stack sizes that the system asks for
// (25000 and 50000 bytes) were measured for another runtime; frames of C++ code, the ODBC
// driver and the UI toolkit need more, and a larger stack costs address space only.
inline constexpr std::size_t minimumProcedureStack = std::size_t{1} << 20;

// Starts `procedure` on a new thread with a stack of `stackSize` bytes, raised to at least
// minimumProcedureStack, and returns without waiting. The new thread takes the runtime lock
// (so it starts running once the starting thread waits), runs the procedure, runs its exit
// hooks and releases the lock. Throws std::system_error when no thread can be created.
// An exception that leaves the procedure ends the process through std::terminate, which
// reports it on stderr.
ThreadId startThread(std::function<void()> procedure, std::size_t stackSize);

// Starts the program's first procedure on a thread of its own and returns at once (the
// calling thread goes on to run the UI event loop). When the procedure has returned and its
// thread's exit hooks have run, `whenDone` runs on that thread without the runtime lock; by
// default it is endProgram(), which ends the process with exit code 0.
ThreadId runMainProcedure(std::function<void()> procedure, std::function<void()> whenDone = {});

// Registers `hook` to run when the calling thread ends, after its procedure has returned and
// while it still holds the runtime lock; hooks run in the reverse order of registration. On a
// thread that startThread() did not start, hooks run when the thread's thread-local objects
// are destroyed.
void atThreadExit(std::function<void()> hook);

// The number of procedure threads started and not yet ended.
std::size_t liveThreadCount();

// Marks the calling procedure thread idle and releases the runtime lock for its lifetime;
// afterwards marks the thread busy and takes the lock back. Wrap each wait for an event or a
// dialog answer in one. On a thread that is no procedure thread it only releases the lock.
//
// A waiting thread counts as idle until whoever hands it work calls markThreadBusy(). To
// leave no moment in which a thread with work to do looks idle, enter the IdleWait only after
// seeing that no work is pending, under the same mutex under which others queue the work and
// call markThreadBusy(); release that mutex before the IdleWait ends. Mailbox (mailbox.h)
// does exactly this.
class IdleWait {
public:
    IdleWait();
    ~IdleWait();
    IdleWait(const IdleWait&) = delete;
    IdleWait& operator=(const IdleWait&) = delete;

private:
    RuntimeUnlock unlock_;
    bool markedIdle_ = false;
};

// Marks `thread` busy when it is an idle procedure thread; does nothing otherwise. Call it
// when handing the thread work (an event, a dialog answer) that will end its wait.
void markThreadBusy(ThreadId thread);

// Waits until every procedure thread other than the calling one is idle (or none is left).
// Releases the runtime lock meanwhile if the caller holds it. False when `timeout` passed
// first.
bool waitUntilAllIdle(std::chrono::milliseconds timeout);

// Waits idle (as in an IdleWait) until `done()` holds. `done` runs without the runtime lock,
// at once and after each change of the procedure threads (one starts or ends, or turns idle
// or busy); whoever makes it true must also make such a change, for instance by posting the
// waiting thread an event or calling markThreadBusy() for it.
void waitIdleUntil(const std::function<bool()>& done);

// Joins every procedure thread that has ended (not the calling one): when it returns, their
// thread-local objects are destroyed. Threads still running are not waited for. Procedure
// threads are joinable; those that ended are also joined, without waiting, whenever a new
// one starts.
void joinEndedThreads();

// Waits until every procedure thread other than the calling one has ended, and joins them.
// Releases the runtime lock meanwhile if the caller holds it. False when `timeout` passed
// first.
bool waitUntilAllEnded(std::chrono::milliseconds timeout);

} // namespace rt
