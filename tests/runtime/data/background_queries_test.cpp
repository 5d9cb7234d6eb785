// Statements run on connections of their own: each answer belongs to its statement whatever
// the order they are asked for, a refused statement or a connection that cannot be made is
// told, and a thread waiting for an answer lets the other threads run meanwhile.

#include "runtime/core/runtime_lock.h"
#include "runtime/data/background_queries.h"
#include "runtime/data/odbc/owner.h"
#include "tests/support/cp.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using rt::data::BackgroundQueries;
using rt::data::odbc::Parameter;

class BackgroundQueriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestDatabase::available()) {
            GTEST_SKIP() << "no database server in the environment (run through scripts/test)";
        }
        db_ = std::make_unique<TestDatabase>();
        ASSERT_TRUE(db_->ok());
    }

    std::string connectionString(const std::string& password) const {
        auto owner = rt::data::parseOdbcOwner(db_->owner());
        owner->password = password;
        return rt::data::odbcConnectionString(*owner);
    }

    std::string connectionString() const {
        return rt::data::odbcConnectionString(*rt::data::parseOdbcOwner(db_->owner()));
    }

    std::unique_ptr<TestDatabase> db_;
};

std::vector<std::string> cells(const BackgroundQueries::Answer& answer) {
    std::vector<std::string> texts;
    for (const auto& row : answer.rows) {
        for (const auto& cell : row) {
            texts.push_back(cell.value_or("NULL"));
        }
    }
    return texts;
}

TEST_F(BackgroundQueriesTest, EachAnswerBelongsToItsStatementWhateverTheOrderAskedFor) {
    BackgroundQueries queries(connectionString(), 3);
    std::vector<std::size_t> tickets;
    for (int i = 0; i < 12; ++i) {
        tickets.push_back(queries.submit(
            "SELECT ? * 10, ? UNION ALL SELECT ? + 1, NULL",
            {Parameter::of(i), Parameter::of(cp("Č") + std::to_string(i)), Parameter::of(i)}));
    }
    const std::size_t refused = queries.submit("SELECT * FROM no_such_table", {});
    // Asked for from the last to the first; two more statements are never asked for.
    queries.submit("SELECT 1", {});
    queries.submit("SELECT 2", {});
    const auto failure = queries.await(refused);
    EXPECT_FALSE(failure.ok);
    EXPECT_NE(failure.failure.find("no_such_table"), std::string::npos) << failure.failure;
    for (int i = 11; i >= 0; --i) {
        const auto answer = queries.await(tickets[static_cast<std::size_t>(i)]);
        ASSERT_TRUE(answer.ok) << answer.failure;
        EXPECT_EQ(cells(answer),
                  (std::vector<std::string>{std::to_string(i * 10), cp("Č") + std::to_string(i),
                                            std::to_string(i + 1), "NULL"}));
    }
}

TEST_F(BackgroundQueriesTest, AConnectionThatCannotBeMadeFailsEveryStatementWithTheReason) {
    BackgroundQueries queries(connectionString("not the password"), 2);
    const std::size_t first = queries.submit("SELECT 1", {});
    const std::size_t second = queries.submit("SELECT 2", {});
    for (const std::size_t ticket : {second, first}) {
        const auto answer = queries.await(ticket);
        EXPECT_FALSE(answer.ok);
        EXPECT_TRUE(answer.rows.empty());
        EXPECT_NE(answer.failure.find("denied"), std::string::npos) << answer.failure;
    }
}

// The statement waits for a server lock that only another thread of the program can release,
// and that thread needs the runtime lock to run: the wait for the answer must let it go.
TEST_F(BackgroundQueriesTest, WaitingForAnAnswerLetsTheOtherThreadsRun) {
    auto holder = rt::data::odbc::Connection::connect(connectionString());
    ASSERT_TRUE(holder);
    rt::data::odbc::Statement take(holder);
    ASSERT_TRUE(take.executeDirect("SELECT GET_LOCK('" + db_->name() + "', 10)"));
    take.closeCursor();
    std::string answered;
    std::thread other;
    {
        const rt::RuntimeLock running;
        BackgroundQueries queries(connectionString(), 1);
        const std::size_t ticket =
            queries.submit("SELECT GET_LOCK(?, 60)", {Parameter::of(db_->name())});
        other = std::thread([&] {
            const rt::RuntimeLock mine;
            rt::data::odbc::Statement release(holder);
            release.executeDirect("SELECT RELEASE_LOCK('" + db_->name() + "')");
        });
        const auto answer = queries.await(ticket);
        answered = answer.ok && !answer.rows.empty() ? answer.rows.front().front().value_or("")
                                                     : answer.failure;
    }
    other.join();
    EXPECT_EQ(answered, "1");
}

} // namespace
