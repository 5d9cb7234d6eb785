// The session watch over several waits on a server that no longer answers: one question about
// them all, not one after the other (each of which would take the question's whole patience,
// so that the last wait of k would be told only after k of them).
#include "connection_faults_fixture.h"
#include "runtime/data/odbc/session_question.h"
#include "runtime/data/odbc/session_watch.h"

#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

using SessionWatchTest = ConnectionFaultsTest;

TEST_F(SessionWatchTest, WaitsOnAServerThatNoLongerAnswersAreToldByOneQuestion) {
    constexpr std::size_t waits = 3;
    std::vector<std::shared_ptr<rt::data::odbc::Connection>> stations;
    for (std::size_t i = 0; i < waits; ++i) {
        stations.push_back(rt::data::odbc::Connection::connect(rt::data::odbcConnectionString(
            *rt::data::parseOdbcOwner(relayed_->owner(db_->name())))));
        ASSERT_TRUE(stations.back()) << rt::fileError();
        ASSERT_TRUE(stations.back()->watched()) << "the station's waits are watched";
    }
    relay_->freezeEachAfter("SELECT 23 AS waits_here");
    // No question before every wait has begun and the server has stopped answering: one asked
    // earlier would be answered.
    std::optional<rt::data::odbc::SessionQuestionsHeld> held;
    held.emplace();
    const std::uint64_t askedBefore = rt::data::odbc::sessionQuestionsAsked();
    const std::uint64_t settledBefore = rt::data::odbc::watchQuestionsSettled();
    std::atomic<std::size_t> succeeded = 0;
    std::vector<std::thread> running;
    for (const auto& station : stations) {
        running.emplace_back([&succeeded, station] {
            if (station->execute("SELECT 23 AS waits_here")) {
                ++succeeded;
            }
        });
    }
    // The barrier: every station's request has reached the server and its reply is held. Then
    // the server's network stops answering altogether: the watch's question gets no answer.
    while (relay_->connectionsFrozen() < waits) {
        std::this_thread::yield();
    }
    relay_->freeze();
    held.reset();
    for (std::thread& t : running) {
        t.join();
    }
    const std::uint64_t asked = rt::data::odbc::sessionQuestionsAsked() - askedBefore;
    const std::uint64_t settled = rt::data::odbc::watchQuestionsSettled() - settledBefore;
    relay_->restore();
    EXPECT_EQ(succeeded, 0U) << "every wait is told its connection is lost";
    EXPECT_EQ(asked, 1U) << "one question about every wait on the server";
    EXPECT_EQ(settled, waits) << "each wait is settled by that question";
}

} // namespace
