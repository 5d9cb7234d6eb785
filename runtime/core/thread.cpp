#include "runtime/core/thread.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <system_error>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rt {

namespace {

std::atomic<ThreadId> nextThreadId{1};

ThreadId newThreadId() {
    return nextThreadId.fetch_add(1, std::memory_order_relaxed);
}

void runExitHooks(std::vector<std::function<void()>>& hooks) {
    while (!hooks.empty()) {
        const auto hook = std::move(hooks.back());
        hooks.pop_back();
        hook();
    }
}

struct ThreadContext {
    ThreadId id = 0;
    bool procedure = false;
    std::vector<std::function<void()>> exitHooks;

    ThreadContext() = default;
    ThreadContext(const ThreadContext&) = delete;
    ThreadContext& operator=(const ThreadContext&) = delete;
    ~ThreadContext() { runExitHooks(exitHooks); }
};

thread_local ThreadContext context;

// The live procedure threads and whether each is idle; the ended ones not yet joined.
struct ThreadRegistry {
    std::mutex mutex;
    std::condition_variable changed;
    std::unordered_map<ThreadId, bool> idleByThread;
    std::size_t busyCount = 0;
    std::uint64_t generation = 0; // counts every change of the above
    std::vector<pthread_t> ended; // threads that have left their procedure, to be joined

    void add(ThreadId thread) {
        const std::lock_guard lock(mutex);
        idleByThread.emplace(thread, false);
        ++busyCount;
        ++generation;
    }

    // `self` when the ending thread itself removes its entry: it is joined later.
    void remove(ThreadId thread, std::optional<pthread_t> self = std::nullopt) {
        {
            const std::lock_guard lock(mutex);
            if (self) {
                ended.push_back(*self);
            }
            const auto found = idleByThread.find(thread);
            if (found == idleByThread.end()) {
                return;
            }
            if (!found->second) {
                --busyCount;
            }
            idleByThread.erase(found);
            ++generation;
        }
        changed.notify_all();
    }

    // Sets whether `thread` is idle; false when it is no live procedure thread or was so already.
    bool setIdle(ThreadId thread, bool idle) {
        {
            const std::lock_guard lock(mutex);
            const auto found = idleByThread.find(thread);
            if (found == idleByThread.end() || found->second == idle) {
                return false;
            }
            found->second = idle;
            ++generation;
            if (idle) {
                --busyCount;
            } else {
                ++busyCount;
            }
        }
        changed.notify_all();
        return true;
    }

    // Waits until `done` holds; `done` sees the registry with its mutex held.
    template <class Condition>
    bool waitFor(std::chrono::milliseconds timeout, Condition done) {
        const RuntimeUnlock unlock;
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, timeout, done);
    }

    // 1 when `thread` is a live procedure thread that is busy, else 0.
    std::size_t busyCountOf(ThreadId thread) const {
        const auto found = idleByThread.find(thread);
        return found != idleByThread.end() && !found->second ? 1 : 0;
    }
};

ThreadRegistry& registry() {
    // Never destroyed: procedure threads may still be ending while the process exits.
    static ThreadRegistry& instance = *new ThreadRegistry;
    return instance;
}

ThreadId procedureThreadIdOrZero() {
    return context.procedure ? context.id : 0;
}

struct ThreadStart {
    ThreadId id;
    std::function<void()> procedure;
    std::function<void()> afterEnd;
};

// An exception that leaves the procedure ends the process through std::terminate.
void runProcedureThread(ThreadStart& start) noexcept {
    context.id = start.id;
    context.procedure = true;
    {
        const RuntimeLock lock;
        start.procedure();
        start.procedure = nullptr; // what the procedure captured goes while the lock is held
        runExitHooks(context.exitHooks);
    }
    if (start.afterEnd) {
        start.afterEnd();
    }
    registry().remove(start.id, pthread_self());
}

// Joins the ended threads whose end has come through (their thread-local objects are gone);
// with `wait`, every ended thread, waiting for each. Never the calling thread.
void joinEnded(bool wait) {
    auto& threads = registry();
    std::vector<pthread_t> ended;
    {
        const std::lock_guard lock(threads.mutex);
        ended.swap(threads.ended);
    }
    std::vector<pthread_t> running;
    for (const pthread_t thread : ended) {
        if (pthread_equal(thread, pthread_self()) != 0) {
            running.push_back(thread);
        } else if (wait) {
            pthread_join(thread, nullptr);
        } else if (pthread_tryjoin_np(thread, nullptr) == EBUSY) {
            running.push_back(thread);
        }
    }
    const std::lock_guard lock(threads.mutex);
    threads.ended.insert(threads.ended.end(), running.begin(), running.end());
}

extern "C" void* procedureThreadEntry(void* argument) {
    const std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(argument));
    runProcedureThread(*start);
    return nullptr;
}

std::size_t procedureStackSize(std::size_t requested) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t size =
        std::max({requested, minimumProcedureStack, static_cast<std::size_t>(PTHREAD_STACK_MIN)});
    return (size + page - 1) / page * page;
}

void throwIfFailed(int result, const char* what) {
    if (result != 0) {
        throw std::system_error(result, std::generic_category(), what);
    }
}

// Owns a pthread attribute object.
class ThreadAttributes {
public:
    explicit ThreadAttributes(std::size_t stackSize) {
        throwIfFailed(pthread_attr_init(&attributes_), "pthread_attr_init");
        const int stack = pthread_attr_setstacksize(&attributes_, stackSize);
        if (stack != 0) {
            pthread_attr_destroy(&attributes_);
            throwIfFailed(stack, "pthread_attr_setstacksize");
        }
    }
    ~ThreadAttributes() { pthread_attr_destroy(&attributes_); }
    ThreadAttributes(const ThreadAttributes&) = delete;
    ThreadAttributes& operator=(const ThreadAttributes&) = delete;

    const pthread_attr_t* get() const noexcept { return &attributes_; }

private:
    pthread_attr_t attributes_;
};

ThreadId startProcedureThread(std::function<void()> procedure, std::size_t stackSize,
                              std::function<void()> afterEnd) {
    joinEnded(false); // what threads that ended left behind goes before a new one comes
    const ThreadAttributes attributes(procedureStackSize(stackSize));
    auto start =
        std::make_unique<ThreadStart>(newThreadId(), std::move(procedure), std::move(afterEnd));
    const ThreadId id = start->id;
    registry().add(id); // busy from now on, so no wait can miss the starting thread
    pthread_t thread{};
    const int created =
        pthread_create(&thread, attributes.get(), procedureThreadEntry, start.get());
    if (created != 0) {
        registry().remove(id);
        throwIfFailed(created, "cannot start a procedure thread");
    }
    start.release(); // the new thread owns it now
    return id;
}

} // namespace

ThreadId currentThreadId() {
    if (context.id == 0) {
        context.id = newThreadId();
    }
    return context.id;
}

bool isProcedureThread() noexcept {
    return context.procedure;
}

ThreadId startThread(std::function<void()> procedure, std::size_t stackSize) {
    return startProcedureThread(std::move(procedure), stackSize, {});
}

ThreadId runMainProcedure(std::function<void()> procedure, std::function<void()> whenDone) {
    if (!whenDone) {
        whenDone = [] { endProgram(); };
    }
    return startProcedureThread(std::move(procedure), minimumProcedureStack, std::move(whenDone));
}

void atThreadExit(std::function<void()> hook) {
    context.exitHooks.push_back(std::move(hook));
}

std::size_t liveThreadCount() {
    auto& threads = registry();
    const std::lock_guard lock(threads.mutex);
    return threads.idleByThread.size();
}

IdleWait::IdleWait() {
    if (context.procedure) {
        markedIdle_ = registry().setIdle(context.id, true);
    }
}

IdleWait::~IdleWait() {
    // Busy again before waiting for the runtime lock: a thread with work to do is never idle.
    if (markedIdle_) {
        registry().setIdle(context.id, false);
    }
}

void markThreadBusy(ThreadId thread) {
    registry().setIdle(thread, false);
}

bool waitUntilAllIdle(std::chrono::milliseconds timeout) {
    auto& threads = registry();
    const ThreadId self = procedureThreadIdOrZero();
    return threads.waitFor(timeout, [&] { return threads.busyCount == threads.busyCountOf(self); });
}

void waitIdleUntil(const std::function<bool()>& done) {
    auto& threads = registry();
    for (;;) {
        const IdleWait idle;
        std::uint64_t seen = 0;
        {
            const std::lock_guard lock(threads.mutex);
            seen = threads.generation;
        }
        if (done()) {
            return;
        }
        std::unique_lock lock(threads.mutex);
        threads.changed.wait(lock, [&] { return threads.generation != seen; });
    }
}

void joinEndedThreads() {
    joinEnded(true);
}

bool waitUntilAllEnded(std::chrono::milliseconds timeout) {
    auto& threads = registry();
    const ThreadId self = procedureThreadIdOrZero();
    const bool ended = threads.waitFor(timeout, [&] {
        return threads.idleByThread.size() == (threads.idleByThread.contains(self) ? 1U : 0U);
    });
    if (ended) {
        const RuntimeUnlock unlock;
        joinEnded(true);
    }
    return ended;
}

} // namespace rt
