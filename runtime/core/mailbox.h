#pragma once

// A queue of messages (events, dialog answers) for one procedure thread. Any thread posts;
// the owning thread takes them one at a time and waits for the next one as an idle thread,
// without the runtime lock. Posting marks the waiting thread busy in the same step, so
// waitUntilAllIdle() never finds a thread idle while a message for it is pending.

#include "runtime/core/thread.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace rt {

template <class Message>
class Mailbox {
public:
    void post(Message message) {
        {
            const std::lock_guard lock(mutex_);
            messages_.push_back(std::move(message));
            if (waiter_ != 0) {
                markThreadBusy(waiter_);
            }
        }
        arrived_.notify_one();
    }

    // The next message; waits idle for one when none is pending.
    Message take() {
        std::unique_lock lock(mutex_);
        if (!messages_.empty()) {
            return popFront();
        }
        const IdleWait idle;
        waiter_ = currentThreadId();
        arrived_.wait(lock, [this] { return !messages_.empty(); });
        waiter_ = 0;
        Message message = popFront();
        lock.unlock(); // before the runtime lock is taken back, so posters are never held up
        return message;
    }

    // The next message, or nothing when none is pending.
    std::optional<Message> tryTake() {
        const std::lock_guard lock(mutex_);
        if (messages_.empty()) {
            return std::nullopt;
        }
        return popFront();
    }

private:
    Message popFront() {
        Message message = std::move(messages_.front());
        messages_.pop_front();
        return message;
    }

    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<Message> messages_;
    ThreadId waiter_ = 0;
};

} // namespace rt
