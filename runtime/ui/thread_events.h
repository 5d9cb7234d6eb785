#pragma once

// The event queue of one procedure thread. Backends (and the program itself) post events
// for the thread's windows and answers to its requests; the thread takes them one at a time
// and waits for the next one idle, without the runtime lock. A post that ends the thread's
// wait marks it busy in the same step, so waitUntilAllIdle() never finds a thread idle while
// something it waits for is pending. Events of a window under a modal one stay queued until
// that window's loop runs again.

#include "runtime/core/thread.h"
#include "runtime/ui/event.h"
#include "runtime/ui/requests.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace rt::ui {

class ThreadEvents {
public:
    explicit ThreadEvents(rt::ThreadId thread) : thread_(thread) {}
    ThreadEvents(const ThreadEvents&) = delete;
    ThreadEvents& operator=(const ThreadEvents&) = delete;

    rt::ThreadId thread() const noexcept { return thread_; }

    // From any thread.
    void post(Event event);
    void answer(RequestId request, Answer answer);

    // On the owning thread: the next event of `window`, waiting idle while there is none.
    Event take(WindowId window);
    std::optional<Event> tryTake(WindowId window);

    // On the owning thread: the answer to `request`, waiting idle until it comes.
    Answer takeAnswer(RequestId request);

    // Drops the pending events of a window that has closed.
    void discard(WindowId window);

    bool hasPending(WindowId window) const;

    // The highest running number of the backend's events (Event::input) that the owning
    // thread has taken for `window`.
    std::uint64_t takenInput(WindowId window) const;

private:
    bool wanted(const Event& event) const noexcept;
    std::optional<Event> popFor(WindowId window);

    const rt::ThreadId thread_;
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<Event> events_;
    std::map<RequestId, Answer> answers_;
    std::map<WindowId, std::uint64_t> takenInput_;
    // What the owning thread waits for, while it waits.
    rt::ThreadId waiter_ = 0;
    WindowId waitingWindow_ = 0;
    RequestId waitingRequest_ = 0;
};

// The calling thread's event queue, made at its first use and kept while the thread lives.
std::shared_ptr<ThreadEvents> threadEvents();

} // namespace rt::ui
