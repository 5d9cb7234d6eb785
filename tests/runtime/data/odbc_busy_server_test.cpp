// A server whose connections are all in use answers a new connect with a refusal: it is alive
// and at work. The watch over a long wait that asks such a server about the waiting session,
// and is refused, waits on; it never takes the refusal for a server that is gone.
#include "runtime/core/error.h"
#include "runtime/data/odbc/api.h"
#include "runtime/data/odbc/connection_timeouts.h"
#include "runtime/data/odbc/owner.h"
#include "runtime/data/odbc/session_question.h"
#include "runtime/data/odbc/session_watch.h"
#include "tests/support/test_database.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using rt::data::odbc::Connection;
using rt::data::odbc::ConnectionTimeouts;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

class BusyServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestDatabase::available()) {
            GTEST_SKIP() << "no database server in the environment (run through scripts/test)";
        }
        db_ = std::make_unique<TestDatabase>();
        ASSERT_TRUE(db_->ok()) << rt::fileError();
        // A user of one connection at a time: a second connect of it is refused as a busy
        // server refuses any. It needs no table: it waits for a named lock.
        user_ = "vt_busy_" + std::to_string(::getpid());
        ASSERT_TRUE(db_->execute("CREATE OR REPLACE USER '" + user_ +
                                 "'@'localhost' IDENTIFIED BY '" + password_ +
                                 "' WITH MAX_USER_CONNECTIONS 1"));
        rt::data::odbc::setConnectionTimeouts(ConnectionTimeouts{3s, 3s, 0s});
    }

    void TearDown() override {
        rt::data::odbc::setConnectionTimeouts(saved_);
        if (db_ && !user_.empty()) {
            db_->execute("DROP USER IF EXISTS '" + user_ + "'@'localhost'");
        }
        db_.reset();
    }

    std::string connectionString(const std::string& user, const std::string& password) const {
        return rt::data::odbcConnectionString(
            rt::data::OdbcOwner{environment("VOMAR_ODBC_DSN"), user, password, ""});
    }

    // The barrier: returns once the session waits for a named lock. The bound only ends a
    // test whose station never came.
    bool waitsForALock(std::int64_t session) {
        const auto bound = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < bound) {
            const auto rows = db_->rows("SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                                        "WHERE STATE = 'User lock' AND ID = " +
                                        std::to_string(session));
            if (!rows.empty() && rows[0][0] == "1") {
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<TestDatabase> db_;
    std::string user_;
    std::string password_ = "Busy-7f3a";
    ConnectionTimeouts saved_ = rt::data::odbc::connectionTimeouts();
};

TEST_F(BusyServerTest, ARefusedQuestionSaysTheServerIsBusyNotGone) {
    const auto held = Connection::connect(connectionString(user_, password_));
    ASSERT_TRUE(held) << rt::fileError();
    ASSERT_TRUE(held->sessionId().has_value());
    EXPECT_EQ(
        rt::data::odbc::askAboutSession(connectionString(user_, password_), *held->sessionId(), 3s),
        rt::data::odbc::SessionActivity::Busy);
    // A wrong password is no busy server.
    EXPECT_EQ(
        rt::data::odbc::askAboutSession(connectionString(user_, "wrong"), *held->sessionId(), 3s),
        rt::data::odbc::SessionActivity::NoAnswer);
}

TEST_F(BusyServerTest, AWaitOnABusyServerIsWaitedForNotCut) {
    // The other station holds a named lock; this station, whose user has no second connection
    // for the watch's question, waits for it in a transaction long enough to be asked about.
    const std::string lock = "'" + user_ + ".row'";
    const auto other = Connection::connect(
        rt::data::odbcConnectionString(*rt::data::parseOdbcOwner(db_->owner())));
    ASSERT_TRUE(other) << rt::fileError();
    ASSERT_TRUE(other->execute("DO GET_LOCK(" + lock + ", 0)"));
    const auto station = Connection::connect(connectionString(user_, password_));
    ASSERT_TRUE(station && station->sessionId()) << rt::fileError();
    ASSERT_TRUE(station->watched()) << "the station's waits are watched";
    ASSERT_TRUE(station->begin(60s)) << rt::fileError();
    const std::uint64_t settledBefore = rt::data::odbc::watchQuestionsSettled();
    bool taken = false;
    std::string failure;
    std::thread waiting([&] {
        taken = station->execute("DO GET_LOCK(" + lock + ", 60)");
        failure = rt::fileError();
    });
    ASSERT_TRUE(waitsForALock(*station->sessionId()));
    // The barrier: the watch has asked about the wait and acted on the answer.
    const auto bound = std::chrono::steady_clock::now() + 60s;
    while (rt::data::odbc::watchQuestionsSettled() == settledBefore &&
           std::chrono::steady_clock::now() < bound) {
        std::this_thread::yield();
    }
    EXPECT_GT(rt::data::odbc::watchQuestionsSettled(), settledBefore);
    ASSERT_TRUE(other->execute("DO RELEASE_LOCK(" + lock + ")"));
    waiting.join();
    EXPECT_TRUE(taken) << failure;
    EXPECT_TRUE(station->commit()) << rt::fileError();
    EXPECT_EQ(station->generation(), 0U);
}

} // namespace
