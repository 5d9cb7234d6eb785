// What a connection does about a failure, as the table of failure kinds says, met on the server
// itself: two stations' transactions that wait for each other's rows (a deadlock).
#include "runtime/core/error.h"
#include "runtime/data/odbc/api.h"
#include "runtime/data/odbc/owner.h"
#include "runtime/data/save_transaction.h"
#include "tests/support/lock_waits.h"
#include "tests/support/test_database.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using rt::data::odbc::Connection;

class FailureTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestDatabase::available()) {
            GTEST_SKIP() << "no database server in the environment (run through scripts/test)";
        }
        db_ = std::make_unique<TestDatabase>();
        ASSERT_TRUE(db_->ok()) << rt::fileError();
        table_ = "`" + db_->name() + "`.rows_";
        ASSERT_TRUE(db_->execute("CREATE TABLE " + table_ +
                                 " (id INT NOT NULL PRIMARY KEY, v INT) ENGINE=InnoDB"));
        ASSERT_TRUE(db_->execute("INSERT INTO " + table_ + " VALUES (1, 0), (2, 0)"));
    }

    std::shared_ptr<Connection> station() {
        return Connection::connect(
            rt::data::odbcConnectionString(*rt::data::parseOdbcOwner(db_->owner())));
    }

    std::string update(int id) const {
        return "UPDATE " + table_ + " SET v = v + 1 WHERE id = " + std::to_string(id);
    }

    // The barrier of two stations: returns once a statement waits for a row lock of the
    // test's database. The bound only ends a test whose other station never came.
    bool someoneWaits() const {
        const auto bound = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < bound) {
            if (testsupport::lockWaitIn(db_->name())) {
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<TestDatabase> db_;
    std::string table_;
};

// On a single server a deadlock ends the transaction, which rolls back on its own session: the
// connection is not made anew, no session is ended, and the save that met the other runs again
// as a meeting of saves.
TEST_F(FailureTableTest, ADeadlockOnASingleServerRollsBackInPlace) {
    const auto first = station();
    const auto second = station();
    ASSERT_TRUE(first && second) << rt::fileError();
    const auto firstSession = first->sessionId();
    const auto secondSession = second->sessionId();
    ASSERT_TRUE(first->begin(30s) && second->begin(30s)) << rt::fileError();
    ASSERT_TRUE(first->execute(update(1))) << rt::fileError();
    ASSERT_TRUE(second->execute(update(2))) << rt::fileError();
    bool firstWrote = false;
    std::string firstCode;
    std::thread waiting([&] {
        firstWrote = first->execute(update(2)); // waits for the second's row
        firstCode = rt::fileErrorCode();
    });
    ASSERT_TRUE(someoneWaits());
    const bool secondWrote = second->execute(update(1)); // closes the circle
    const std::string secondCode = rt::fileErrorCode();
    waiting.join();
    ASSERT_NE(firstWrote, secondWrote) << "one of the two is ended by the server";
    const auto& victim = firstWrote ? second : first;
    const auto& survivor = firstWrote ? first : second;
    const std::string code = firstWrote ? secondCode : firstCode;
    EXPECT_EQ(code, "1213");
    EXPECT_TRUE(rt::data::metAnotherSave(code));
    ASSERT_TRUE(victim->endedBy().has_value());
    EXPECT_FALSE(victim->commit()) << "a transaction the server ended is not committed";
    EXPECT_EQ(rt::fileErrorCode(), "1213");
    EXPECT_TRUE(survivor->commit()) << rt::fileError();
    // The victim goes on on the same session, which the server still has.
    EXPECT_TRUE(victim->execute("SELECT 1")) << rt::fileError();
    EXPECT_EQ(victim->generation(), 0U);
    EXPECT_EQ(survivor->generation(), 0U);
    EXPECT_EQ(first->sessionId(), firstSession);
    EXPECT_EQ(second->sessionId(), secondSession);
    EXPECT_EQ(db_->rows("SELECT SUM(v) FROM " + table_).at(0).at(0), "2");
}

} // namespace
