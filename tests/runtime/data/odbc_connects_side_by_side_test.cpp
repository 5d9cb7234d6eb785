// Connects of one process run side by side: none waits for another's server to answer, and
// each connection's waits are still watched on its own socket, however the connects overlap.
#include "connection_faults_fixture.h"
#include "runtime/data/odbc/connection_socket.h"
#include "runtime/data/odbc/connects_in_flight.h"
#include "runtime/data/odbc/session_watch.h"

#include <atomic>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using rt::data::odbc::Connection;
using ConnectsSideBySideTest = ConnectionFaultsTest;

// Long, so that a connect held by the relay is never ended by its own timeout while a test
// looks: a connect that waited for it would make the test's bounded waits below run out.
constexpr ConnectionTimeouts patientLogin{60s, 3s, 3s};
// How long a test waits for what, when the connects do run side by side, comes at once; well
// under the login timeout, so that only a connect held behind another's server reaches it.
constexpr auto bound = 30s;

std::string connectionStringOf(const std::string& owner) {
    return rt::data::odbcConnectionString(*rt::data::parseOdbcOwner(owner));
}

// A connect on a thread of its own, as a station's background query or another window makes it.
std::future<std::shared_ptr<Connection>> connectAside(const std::string& connectionString) {
    return std::async(std::launch::async,
                      [connectionString] { return Connection::connect(connectionString); });
}

bool within(std::future<std::shared_ptr<Connection>>& connecting) {
    return connecting.wait_for(bound) == std::future_status::ready;
}

// The TCP port of a socket's own end; 0 for another kind of socket.
int localPortOf(int fd) {
    for (const auto& socket : rt::data::odbc::openStreamSockets()) {
        if (socket.fd == fd) {
            return socket.localPort;
        }
    }
    return 0;
}

TEST_F(ConnectsSideBySideTest, AConnectToALiveServerDoesNotWaitForOneWhoseServerHasNotAnswered) {
    rt::data::odbc::setConnectionTimeouts(patientLogin);
    relay_->holdNew();
    auto held = connectAside(connectionStringOf(relayed_->owner(db_->name())));
    // The barrier: the first connect has reached its server, which has not answered.
    ASSERT_TRUE(relay_->awaitHeld(1, bound)) << "the first connect never came";
    std::promise<bool> ran;
    std::thread live([&] {
        const auto station = Connection::connect(connectionStringOf(db_->owner()));
        ran.set_value(station && station->watched() && station->execute("SELECT 1"));
    });
    auto running = ran.get_future();
    const bool toldInTime = running.wait_for(bound) == std::future_status::ready;
    relay_->releaseHeld();
    live.join();
    EXPECT_TRUE(toldInTime) << "the connect to the live server waited for the other";
    EXPECT_TRUE(running.get()) << "the connect to the live server ran its statement";
    ASSERT_TRUE(within(held)) << "the held connect ended once its server answered";
    const auto connection = held.get();
    ASSERT_TRUE(connection) << "the held connect, let go, connected";
    EXPECT_TRUE(connection->watched()) << "its waits are watched";
    EXPECT_TRUE(connection->execute("SELECT 2"));
}

// Runs on `held` a statement whose reply the relay holds, and says whether the watch ended the
// wait (by cutting the connection, which then took a new session to run the statement again).
// A watch that cut another connection's socket would leave the wait to the relay's restore.
bool theWatchEndsAHeldWait(testsupport::TcpProxy& relay, const std::shared_ptr<Connection>& held) {
    const auto session = held->sessionId();
    relay.freezeAfter("SELECT 41 AS held_here");
    auto waiting =
        std::async(std::launch::async, [held] { return held->execute("SELECT 41 AS held_here"); });
    const bool ended = waiting.wait_for(bound) == std::future_status::ready;
    relay.restore();
    const bool succeeded = waiting.get();
    return ended && (!succeeded || held->sessionId() != session);
}

TEST_F(ConnectsSideBySideTest, ConnectsThatOverlapAreEachWatchedOnTheirOwnSocket) {
    rt::data::odbc::setConnectionTimeouts(patientLogin);
    const std::uint64_t aloneBefore = rt::data::odbc::connectsMadeAlone();
    relay_->holdNew();
    // Neither connect's server answers before both have opened their sockets, so each finds
    // the other's socket new beside its own.
    auto first = connectAside(connectionStringOf(relayed_->owner(db_->name())));
    auto second = connectAside(connectionStringOf(relayed_->owner(db_->name())));
    const bool bothCame = relay_->awaitHeld(2, bound);
    relay_->releaseHeld();
    ASSERT_TRUE(within(first) && within(second)) << "both connects ended";
    const std::shared_ptr<Connection> connections[] = {first.get(), second.get()};
    ASSERT_TRUE(bothCame) << "the second connect waited for the first one's server";
    for (const auto& connection : connections) {
        ASSERT_TRUE(connection) << "both connected";
        ASSERT_TRUE(connection->watched()) << "both are watched";
        ASSERT_TRUE(connection->sessionId());
    }
    EXPECT_EQ(rt::data::odbc::connectsMadeAlone() - aloneBefore, 2U)
        << "each connect, unable to tell its socket from the other's, was made again alone";
    EXPECT_NE(connections[0]->watched()->socket(), connections[1]->watched()->socket());
    for (const std::size_t cut : {0U, 1U}) {
        SCOPED_TRACE(cut == 0 ? "the first one's reply held" : "the second one's reply held");
        const auto& other = connections[1 - cut];
        const auto otherSession = other->sessionId();
        EXPECT_TRUE(theWatchEndsAHeldWait(*relay_, connections[cut]));
        EXPECT_TRUE(other->execute("SELECT 42"));
        EXPECT_EQ(other->sessionId(), otherSession) << "the other connection was not cut";
    }
}

// The driver's connects, and its connections given up, on many threads at once: each connection
// is watched on the socket the server knows as its session's. Run in the sanitizers' build too
// (build-asan), it shows that the driver needs no lock of the program's around its connects.
TEST_F(ConnectsSideBySideTest, ManyThreadsConnectingAndLeavingAtOnceEachWatchTheirOwnSocket) {
    constexpr int threads = 8;
    constexpr int rounds = 12;
    // Straight to the server over TCP, so that the server tells each session's port: the
    // relayed data source at the server's own port.
    const std::string straight = connectionStringOf(relayed_->owner(db_->name())) +
                                 "PORT=" + environment("VOMAR_DB_PORT") + ";";
    const std::uint64_t relayedBefore = relay_->connectionsRelayed();
    std::atomic<int> ready = 0;
    std::atomic<int> watchedOwnSocket = 0;
    std::mutex asking; // the test's own road to the server is one connection
    std::vector<std::string> failures(threads);
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t) {
        running.emplace_back([&, t] {
            ++ready;
            while (ready < threads) {
                std::this_thread::yield(); // every thread starts its connects at once
            }
            std::shared_ptr<Connection> previous;
            for (int round = 0; round < rounds; ++round) {
                const auto connection = Connection::connect(straight);
                previous.reset(); // given up while the others connect
                if (!connection || !connection->watched() || !connection->sessionId()) {
                    failures[t] = connection ? "not watched" : rt::fileError();
                    return;
                }
                const int port = localPortOf(connection->watched()->socket());
                std::string host;
                {
                    const std::lock_guard one(asking);
                    host = seen("SELECT HOST FROM information_schema.PROCESSLIST WHERE ID = " +
                                std::to_string(*connection->sessionId()));
                }
                if (port == 0 || !host.ends_with(":" + std::to_string(port))) {
                    failures[t] =
                        "session on " + host + ", watched socket on port " + std::to_string(port);
                    return;
                }
                ++watchedOwnSocket;
                previous = connection;
            }
        });
    }
    for (std::thread& t : running) {
        t.join();
    }
    for (const std::string& failure : failures) {
        EXPECT_EQ(failure, "");
    }
    EXPECT_EQ(watchedOwnSocket, threads * rounds);
    EXPECT_EQ(relay_->connectionsRelayed(), relayedBefore) << "no connect went through the relay";
}

} // namespace
