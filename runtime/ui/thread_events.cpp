/*
 * Keeps one thread's queue of window events and its map of request answers, both guarded by one
 * mutex. Any thread may post or answer. The owning thread pops the oldest event of one window, or
 * one answer; when none is there it calls endUserTurn and sleeps on the condition variable with an
 * IdleWait held. While it sleeps, waiter_ together with waitingWindow_ or waitingRequest_ records
 * what it waits for, so the poster that supplies it can call markThreadBusy before releasing the
 * mutex. popFor also keeps the highest input number taken per window, which takenInput reports and
 * discard forgets.
 */
#include "runtime/ui/thread_events.h"

#include "runtime/core/user_turn.h"

#include <algorithm>

namespace rt::ui {

void ThreadEvents::post(Event event) {
    {
        const std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
        // This is done under the mutex, so the busy mark is set in the same step that makes the
        // wanted event visible to the waiter.
        if (waiter_ != 0 && wanted(events_.back())) {
            markThreadBusy(waiter_);
        }
    }
    arrived_.notify_all();
}

void ThreadEvents::answer(RequestId request, Answer answer) {
    {
        const std::lock_guard lock(mutex_);
        answers_[request] = std::move(answer);
        if (waiter_ != 0 && waitingRequest_ == request) {
            markThreadBusy(waiter_);
        }
    }
    arrived_.notify_all();
}

bool ThreadEvents::wanted(const Event& event) const noexcept {
    // A waitingWindow_ of 0 means no wait for an event is under way, so nothing counts as wanted
    // then, not even an event whose window is 0.
    return waitingWindow_ != 0 && event.window == waitingWindow_;
}

std::optional<Event> ThreadEvents::popFor(WindowId window) {
    const auto found = std::find_if(events_.begin(), events_.end(), [window](const Event& event) {
        return event.window == window;
    });
    if (found == events_.end()) {
        return std::nullopt;
    }
    Event event = std::move(*found);
    events_.erase(found);
    // Events with input 0 leave the mark alone, and std::max keeps it from falling: after 7 is
    // taken, taking 5 still leaves 7.
    if (event.input != 0) {
        auto& taken = takenInput_[window];
        taken = std::max(taken, event.input);
    }
    return event;
}

Event ThreadEvents::take(WindowId window) {
    std::unique_lock lock(mutex_);
    if (auto event = popFor(window)) {
        return std::move(*event);
    }
    endUserTurn(); // nothing is left of what the user did: the thread waits for the next
    const IdleWait idle;
    waiter_ = currentThreadId();
    waitingWindow_ = window;
    std::optional<Event> event;
    // The predicate pops a matching event as soon as one is there, so a spurious wake-up or an
    // event for another window just leads back to waiting.
    arrived_.wait(lock, [&] { return (event = popFor(window)).has_value(); });
    waiter_ = 0;
    waitingWindow_ = 0;
    lock.unlock(); // before the runtime lock is taken back, so posters are never held up
    return std::move(*event);
}

std::optional<Event> ThreadEvents::tryTake(WindowId window) {
    const std::lock_guard lock(mutex_);
    return popFor(window);
}

Answer ThreadEvents::takeAnswer(RequestId request) {
    std::unique_lock lock(mutex_);
    auto found = answers_.find(request);
    if (found == answers_.end()) {
        const IdleWait idle;
        waiter_ = currentThreadId();
        waitingRequest_ = request;
        // The same pattern applies to answers: only the answer to this request ends the wait, and
        // answers to other requests stay in the map.
        arrived_.wait(lock, [&] { return (found = answers_.find(request)) != answers_.end(); });
        waiter_ = 0;
        waitingRequest_ = 0;
        Answer answer = std::move(found->second);
        answers_.erase(found);
        lock.unlock();
        return answer;
    }
    Answer answer = std::move(found->second);
    answers_.erase(found);
    return answer;
}

void ThreadEvents::discard(WindowId window) {
    const std::lock_guard lock(mutex_);
    std::erase_if(events_, [window](const Event& event) { return event.window == window; });
    takenInput_.erase(window);
}

std::uint64_t ThreadEvents::takenInput(WindowId window) const {
    const std::lock_guard lock(mutex_);
    const auto found = takenInput_.find(window);
    return found == takenInput_.end() ? 0 : found->second;
}

bool ThreadEvents::hasPending(WindowId window) const {
    const std::lock_guard lock(mutex_);
    return std::any_of(events_.begin(), events_.end(),
                       [window](const Event& event) { return event.window == window; });
}

std::shared_ptr<ThreadEvents> threadEvents() {
    // There is one queue per thread, and the returned pointer shares ownership of it, so windows
    // and snapshots that hold the queue keep it alive.
    thread_local std::shared_ptr<ThreadEvents> events =
        std::make_shared<ThreadEvents>(currentThreadId());
    return events;
}

} // namespace rt::ui
