// While a station's call waits for the network, the program's other threads go on: the driver
// lets the runtime lock go for every wait (a statement's preparation, its rows, whether the
// connection lives, the switch into and out of a transaction), not only for a statement's run.
#include "connection_faults_fixture.h"
#include "runtime/core/runtime_lock.h"
#include "runtime/core/runtime_lock_attempt.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using NetworkWaitsTest = ConnectionFaultsTest;

struct WaitCase {
    const char* name;
    const char* marker; // what the request holds whose connection freezes
    std::function<void(rt::data::odbc::Connection&)> call;
};

TEST_F(NetworkWaitsTest, AWaitForTheNetworkLetsTheOtherThreadsRun) {
    // Long enough that the watch does not end the wait while the test looks.
    rt::data::odbc::setConnectionTimeouts(ConnectionTimeouts{3s, 120s, 0s});
    const std::vector<WaitCase> cases = {
        {"a statement's preparation", "SELECT 17 AS prepared_here",
         [](rt::data::odbc::Connection& c) {
             rt::data::odbc::Statement s(c.shared_from_this());
             s.prepare("SELECT 17 AS prepared_here");
         }},
        {"the switch out of a transaction", "autocommit=1",
         [](rt::data::odbc::Connection& c) {
             if (c.begin(5s)) {
                 c.commit();
             }
         }},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto station = rt::data::odbc::Connection::connect(rt::data::odbcConnectionString(
            *rt::data::parseOdbcOwner(relayed_->owner(db_->name()))));
        ASSERT_TRUE(station) << rt::fileError();
        relay_->freezeAfter(c.marker);
        std::atomic<bool> returned = false;
        std::thread program([&] {
            const rt::RuntimeLock running; // as a procedure thread runs its code
            c.call(*station);
            returned = true;
        });
        // The barrier: the call's request has reached the server and its reply is held.
        while (!relay_->connectionFrozen()) {
            std::this_thread::yield();
        }
        {
            // Another thread's turn, met while the relay holds the call's reply: the lock is
            // free now unless the call holds it across its wait (and then only the relay's
            // restore below would let it go, so the attempt does not wait for it).
            const rt::RuntimeLockAttempt other;
            EXPECT_TRUE(other.taken()) << "the call holds the runtime lock while it waits";
            EXPECT_FALSE(returned);
        }
        relay_->restore();
        program.join();
        EXPECT_TRUE(returned);
    }
}

} // namespace
