/*
 * Checks the procedure-thread runtime. startThread runs each procedure on its own thread under one
 * runtime lock, so procedures never run at once; another gets a turn only when the running one
 * leaves the lock through RuntimeUnlock or blocks in Mailbox::take. Each thread starts with its
 * own zeroed GLOBALREQUEST and GLOBALRESPONSE and keeps its own error state. Hooks registered with
 * atThreadExit run in reverse order as a thread ends. waitUntilAllIdle returns once every live
 * thread waits for its next event, and waitUntilAllEnded returns once none is left.
 */
#include "runtime/core/error.h"
#include "runtime/core/mailbox.h"
#include "runtime/core/thread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Bounds a wait that must succeed; reaching it means the test failed.
constexpr auto patience = 60s;

// TearDown fails any test that leaves a procedure thread running past patience, so no thread
// outlives the locals its lambdas capture by reference.
class ProcedureThreads : public testing::Test {
protected:
    void TearDown() override { ASSERT_TRUE(rt::waitUntilAllEnded(patience)); }
};

TEST_F(ProcedureThreads, ANewThreadStartsWithRequestAndResponseZero) {
    // The caller's values are nonzero, so the test can tell a fresh zeroed pair from an inherited
    // one and see that the caller's values stay put.
    rt::GLOBALREQUEST = 4;
    rt::GLOBALRESPONSE = 1;
    std::promise<std::pair<int, int>> seen;
    rt::startThread([&] { seen.set_value({rt::GLOBALREQUEST, rt::GLOBALRESPONSE}); }, 25000);
    EXPECT_EQ(seen.get_future().get(), std::make_pair(0, 0));
    EXPECT_EQ(rt::GLOBALREQUEST, 4);
    EXPECT_EQ(rt::GLOBALRESPONSE, 1);
}

TEST_F(ProcedureThreads, AProcedureThreadHoldsTheRuntimeLockAndHasAStackOfAtLeastTheMinimum) {
    std::promise<void> checked;
    // The test body runs on a plain thread, which is neither a procedure thread nor a holder of
    // the lock.
    EXPECT_FALSE(rt::isProcedureThread());
    EXPECT_FALSE(rt::holdsRuntimeLock());
    rt::startThread(
        [&] {
            EXPECT_TRUE(rt::isProcedureThread());
            EXPECT_TRUE(rt::holdsRuntimeLock());
            pthread_attr_t attributes;
            // pthread_getattr_np is a GNU extension that reports the running thread's actual
            // attributes, including its stack size.
            ASSERT_EQ(pthread_getattr_np(pthread_self(), &attributes), 0);
            std::size_t stackSize = 0;
            pthread_attr_getstacksize(&attributes, &stackSize);
            pthread_attr_destroy(&attributes);
            EXPECT_GE(stackSize, rt::minimumProcedureStack);
            checked.set_value();
        },
        25000);
    checked.get_future().get();
}

TEST_F(ProcedureThreads, NoTwoThreadsRunTheirCodeAtOnce) {
    constexpr int threadCount = 6;
    constexpr int rounds = 300;
    std::atomic<int> inside{0};
    std::atomic<int> mostInside{0};
    std::atomic<int> roundsRun{0};
    for (int t = 0; t < threadCount; ++t) {
        rt::startThread(
            [&] {
                for (int round = 0; round < rounds; ++round) {
                    // inside counts the threads between increment and decrement. The loop raises
                    // mostInside to the highest count seen, retrying because compare_exchange_weak
                    // reloads most on failure and may fail spuriously.
                    const int now = ++inside;
                    int most = mostInside.load();
                    while (now > most && !mostInside.compare_exchange_weak(most, now)) {
                    }
                    std::this_thread::yield();
                    --inside;
                    ++roundsRun;
                    // Releasing the lock for the rest of the round is what lets the other threads
                    // take turns.
                    const rt::RuntimeUnlock waiting;
                    std::this_thread::yield();
                }
            },
            25000);
    }
    ASSERT_TRUE(rt::waitUntilAllEnded(patience));
    EXPECT_EQ(roundsRun.load(), threadCount * rounds);
    // A peak of 1 means no two threads were ever inside at once.
    EXPECT_EQ(mostInside.load(), 1);
}

TEST_F(ProcedureThreads, AThreadWaitingWithoutTheLockLetsAnotherRun) {
    std::promise<int> fromSecond;
    std::atomic<int> received{0};
    rt::startThread(
        [&] {
            auto answer = fromSecond.get_future();
            // Without this release the second thread could never start, and answer.get() would
            // block until patience ran out.
            const rt::RuntimeUnlock waiting;
            received = answer.get();
        },
        25000);
    // Starts running only once the first thread has released the lock.
    rt::startThread([&] { fromSecond.set_value(7); }, 25000);
    ASSERT_TRUE(rt::waitUntilAllEnded(patience));
    EXPECT_EQ(received.load(), 7);
}

TEST_F(ProcedureThreads, AThreadWaitingForEventsLetsOthersRunAndPost) {
    rt::Mailbox<std::string> mailbox;
    std::string received;
    // take waits without the lock, so the posting threads can run. The posts may arrive in either
    // order, so both concatenations are accepted.
    rt::startThread([&] { received = mailbox.take() + mailbox.take(); }, 25000);
    rt::startThread([&] { mailbox.post("Akcije"); }, 25000);
    rt::startThread([&] { mailbox.post(" 2024"); }, 25000);
    ASSERT_TRUE(rt::waitUntilAllEnded(patience));
    EXPECT_TRUE(received == "Akcije 2024" || received == " 2024Akcije") << received;
}

// A procedure with an event loop: adds up the numbers it receives until it receives 0.
struct Adder {
    rt::Mailbox<int> events;
    int total = 0; // owned by the adder's thread; read under the runtime lock
    int handled = 0;

    void run() {
        for (int event = events.take(); event != 0; event = events.take()) {
            total += event;
            ++handled;
        }
    }
};

TEST_F(ProcedureThreads, WaitUntilAllIdleReturnsWhenEveryThreadWaitsForItsNextEvent) {
    Adder first;
    Adder second;
    rt::startThread([&] { first.run(); }, 25000);
    rt::startThread([&] { second.run(); }, 25000);
    EXPECT_EQ(rt::liveThreadCount(), 2U);

    // Each pair is what to post to first and second, with 0 meaning nothing. First gets 5, 7, 11
    // (three events, 23) and second gets 3, 4 (two events, 7).
    const std::vector<std::pair<int, int>> steps = {{5, 0}, {7, 3}, {0, 4}, {11, 0}};
    int firstTotal = 0;
    int secondTotal = 0;
    for (const auto& [toFirst, toSecond] : steps) {
        if (toFirst != 0) {
            first.events.post(toFirst);
            firstTotal += toFirst;
        }
        if (toSecond != 0) {
            second.events.post(toSecond);
            secondTotal += toSecond;
        }
        // Once both adders wait in take again, they have handled every posted event.
        ASSERT_TRUE(rt::waitUntilAllIdle(patience));
        // Holding the lock keeps the adders still while their totals are read; it is released at
        // the end of each step, before the next posts.
        const rt::RuntimeLock lock;
        EXPECT_EQ(first.total, firstTotal);
        EXPECT_EQ(second.total, secondTotal);
    }
    EXPECT_EQ(first.handled, 3);
    EXPECT_EQ(second.handled, 2);

    // Posting 0 ends each adder's loop and so its thread.
    first.events.post(0);
    second.events.post(0);
    ASSERT_TRUE(rt::waitUntilAllEnded(patience));
    EXPECT_EQ(rt::liveThreadCount(), 0U);
}

TEST_F(ProcedureThreads, WaitUntilAllIdleTimesOutWhileAThreadWaitsForSomethingElse) {
    std::promise<void> release;
    rt::startThread(
        [&] {
            auto released = release.get_future();
            const rt::RuntimeUnlock longExternalCall;
            released.wait();
        },
        25000);
    // A thread blocked outside the lock on something other than its mailbox does not count as
    // idle, so the short wait times out.
    EXPECT_FALSE(rt::waitUntilAllIdle(20ms));
    release.set_value();
    EXPECT_TRUE(rt::waitUntilAllIdle(patience)); // no thread left counts as all idle
}

TEST_F(ProcedureThreads, ExitHooksRunInReverseOrderWithTheLockHeld) {
    std::vector<std::string> events; // written only by the procedure thread
    rt::startThread(
        [&] {
            // Hooks run last-registered first after the procedure body; this first-registered hook
            // records whether the lock is still held at that point.
            rt::atThreadExit(
                [&] { events.push_back(rt::holdsRuntimeLock() ? "close tables" : "no lock"); });
            rt::atThreadExit([&] { events.push_back("close window"); });
            events.push_back("procedure");
        },
        25000);
    ASSERT_TRUE(rt::waitUntilAllEnded(patience));
    EXPECT_EQ(events, (std::vector<std::string>{"procedure", "close window", "close tables"}));
}

TEST_F(ProcedureThreads, ExitHooksOfAnotherThreadRunWhenItEnds) {
    bool closed = false;
    // Hooks also run for a plain std::thread; join makes the write to closed visible here.
    std::thread plain([&] { rt::atThreadExit([&] { closed = true; }); });
    plain.join();
    EXPECT_TRUE(closed);
}

TEST_F(ProcedureThreads, TheMainProcedureRunsOnItsOwnThreadThenWhenDone) {
    std::vector<std::string> steps;
    const auto callerThread = rt::currentThreadId();
    rt::ThreadId mainThread = 0;
    // The first function runs on a new thread, followed by its exit hooks, and then the second
    // function runs on that same thread without the runtime lock.
    rt::runMainProcedure(
        [&] {
            mainThread = rt::currentThreadId();
            rt::atThreadExit([&] { steps.push_back("hooks"); });
            steps.push_back("MAIN");
        },
        [&] {
            steps.push_back(rt::holdsRuntimeLock() ? "done with lock" : "done");
            EXPECT_EQ(rt::currentThreadId(), mainThread);
        });
    ASSERT_TRUE(rt::waitUntilAllEnded(patience));
    EXPECT_NE(mainThread, callerThread);
    EXPECT_EQ(steps, (std::vector<std::string>{"MAIN", "hooks", "done"}));
}

TEST_F(ProcedureThreads, ErrorStateIsPerProcedureThread) {
    rt::Mailbox<int> toFirst;
    std::promise<int> firstSaw;
    rt::startThread(
        [&] {
            // The first thread blocks in take until the second has set 40 and posted; it still
            // reads its own 89.
            rt::setError(89);
            toFirst.take();
            firstSaw.set_value(rt::errorCode());
        },
        25000);
    rt::startThread(
        [&] {
            rt::setError(40);
            toFirst.post(1);
        },
        25000);
    EXPECT_EQ(firstSaw.get_future().get(), 89);
}

} // namespace
