// The commit tokens a connection leaves behind: its previous token is removed by its next
// writing transaction, and the tokens older than a day that stations left are swept once a day
// on a connection, after its first writing transaction that commits, outside it, not after
// every one. A rolled-back transaction sweeps nothing; a serializable session leaves the sweep
// to a later commit; a token another station holds holds up no save. The statements are counted as
// the connection logged them and as the server counted them for the session.
#include "runtime/core/error.h"
#include "runtime/data/odbc/api.h"
#include "runtime/data/odbc/commit_token.h"
#include "runtime/data/odbc/owner.h"
#include "runtime/data/odbc/statement_log.h"
#include "tests/support/test_database.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using rt::data::odbc::Connection;

enum class Step : std::uint8_t {
    Commit,             // a writing transaction that commits
    Rollback,           // a writing transaction that is rolled back
    SerializableCommit, // a writing transaction of a serializable session that commits
    OldToken,           // another station's token of two days ago appears
    Present,            // the token is still there
    Gone,               // the token has been removed
};

struct Action {
    Step step;
    std::uint64_t token = 0; // for OldToken, Present and Gone
};

struct SweepCase {
    const char* name;
    std::vector<Action> actions;
    std::size_t sweeps; // the reads of old tokens the connection sent
};

bool isSweep(const std::string& sql) {
    return sql.find("INTERVAL 1 DAY") != std::string::npos;
}

bool isSelect(const std::string& sql) {
    const auto start = sql.find_first_not_of(" (");
    return start != std::string::npos && sql.compare(start, 6, "SELECT") == 0;
}

class CommitTokenTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestDatabase::available()) {
            GTEST_SKIP() << "no database server in the environment (run through scripts/test)";
        }
        db_ = std::make_unique<TestDatabase>();
        ASSERT_TRUE(db_->ok()) << rt::fileError();
        tokenTable_ =
            "`" + db_->name() + "`.`" + std::string(rt::data::odbc::commitTokenTable) + "`";
        ASSERT_TRUE(db_->execute(rt::data::odbc::commitTokenTableSql(tokenTable_)));
        ASSERT_TRUE(db_->execute("CREATE TABLE `" + db_->name() +
                                 "`.saves (id INT NOT NULL PRIMARY KEY) ENGINE=InnoDB"));
    }

    std::shared_ptr<Connection> station() {
        return Connection::connect(
            rt::data::odbcConnectionString(*rt::data::parseOdbcOwner(db_->owner())));
    }

    // The SELECTs the server has run for the connection's session.
    static std::int64_t selectsCounted(const std::shared_ptr<Connection>& connection) {
        rt::data::odbc::Statement status(connection);
        rt::data::odbc::Row row;
        bool failed = false;
        if (!status.executeDirect("SHOW SESSION STATUS LIKE 'Com_select'") ||
            !status.fetch(row, failed) || row.size() < 2 || !row[1]) {
            return -1;
        }
        status.closeCursor();
        return std::stoll(*row[1]);
    }

    bool writingTransaction(Connection& connection, bool commit) {
        return connection.begin(5s) &&
               connection.execute("INSERT INTO `" + db_->name() + "`.saves VALUES (" +
                                  std::to_string(++saves_) + ")") &&
               (commit ? connection.commit() : connection.rollback());
    }

    bool tokenThere(std::uint64_t token) {
        const auto rows = db_->rows("SELECT COUNT(*) FROM " + tokenTable_ +
                                    " WHERE oznaka=" + std::to_string(token));
        return !rows.empty() && rows[0][0] == "1";
    }

    void act(Connection& connection, const Action& a) {
        switch (a.step) {
        case Step::Commit:
        case Step::Rollback:
            EXPECT_TRUE(writingTransaction(connection, a.step == Step::Commit)) << rt::fileError();
            return;
        case Step::SerializableCommit:
            ASSERT_TRUE(connection.execute("SET SESSION TRANSACTION ISOLATION LEVEL SERIALIZABLE"));
            EXPECT_TRUE(writingTransaction(connection, true)) << rt::fileError();
            ASSERT_TRUE(
                connection.execute("SET SESSION TRANSACTION ISOLATION LEVEL REPEATABLE READ"));
            return;
        case Step::OldToken:
            ASSERT_TRUE(db_->execute("INSERT INTO " + tokenTable_ + " (oznaka, upisano) VALUES (" +
                                     std::to_string(a.token) + ", NOW() - INTERVAL 2 DAY)"));
            return;
        case Step::Present:
            EXPECT_TRUE(tokenThere(a.token)) << a.token;
            return;
        case Step::Gone:
            EXPECT_FALSE(tokenThere(a.token)) << a.token;
            return;
        }
    }

    std::unique_ptr<TestDatabase> db_;
    std::string tokenTable_;
    int saves_ = 0;
};

TEST_F(CommitTokenTest, OldTokensAreSweptOnceADayOnAConnectionNotInEveryTransaction) {
    const std::vector<SweepCase> cases = {
        {"a rolled-back transaction first, nothing old",
         {{Step::Rollback}, {Step::Commit}, {Step::Rollback}, {Step::Commit}, {Step::Commit}},
         1},
        {"old tokens, the first transaction commits",
         {{Step::OldToken, 11},
          {Step::OldToken, 12},
          {Step::Commit},
          {Step::Gone, 11},
          {Step::Gone, 12},
          {Step::OldToken, 13},
          {Step::Commit},
          {Step::Rollback},
          {Step::Commit},
          {Step::Present, 13}},
         1},
        {"old tokens, the first transaction rolled back",
         {{Step::OldToken, 21},
          {Step::Rollback},
          {Step::Present, 21},
          {Step::Commit},
          {Step::Gone, 21},
          {Step::Commit}},
         1},
        {"a serializable transaction leaves them to the next",
         {{Step::OldToken, 31},
          {Step::SerializableCommit},
          {Step::Present, 31},
          {Step::Commit},
          {Step::Gone, 31},
          {Step::Commit}},
         2},
    };
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new connection: it has not swept yet.
        const auto connection = station();
        ASSERT_TRUE(connection) << rt::fileError();
        const std::int64_t selectsBefore = selectsCounted(connection);
        std::vector<std::string> sent;
        {
            rt::data::odbc::StatementLog log;
            for (const Action& a : c.actions) {
                act(*connection, a);
            }
            sent = log.statements();
        }
        const std::int64_t selectsAfter = selectsCounted(connection);
        EXPECT_EQ(static_cast<std::size_t>(std::count_if(sent.begin(), sent.end(), isSweep)),
                  c.sweeps);
        // What the connection logged is what reached the server for its session (the test's
        // own reads, on a connection of its own, name the database).
        const std::string ownReads = "`" + db_->name() + "`.";
        EXPECT_EQ(selectsAfter - selectsBefore,
                  std::count_if(sent.begin(), sent.end(), [&](const std::string& sql) {
                      return isSelect(sql) && sql.find(ownReads) == std::string::npos;
                  }));
    }
}

// Another station that holds an old token (it is removing it in a transaction not yet ended)
// holds up no save: the sweep comes after the save's commit and waits for no lock; the token is
// removed by a later sweep once the other station let it go.
TEST_F(CommitTokenTest, AnOldTokenAnotherStationHoldsHoldsUpNoSave) {
    const auto other = station();
    const auto connection = station();
    ASSERT_TRUE(other && connection) << rt::fileError();
    act(*connection, {Step::OldToken, 41});
    ASSERT_TRUE(other->begin(30s));
    ASSERT_TRUE(other->execute("DELETE FROM " + tokenTable_ + " WHERE oznaka = 41"));
    EXPECT_TRUE(writingTransaction(*connection, true)) << rt::fileError();
    ASSERT_TRUE(other->rollback());
    act(*connection, {Step::Present, 41});
    EXPECT_TRUE(writingTransaction(*connection, true)) << rt::fileError();
    act(*connection, {Step::Gone, 41});
}

// Each committing connection's last token stays until its next writing transaction, which
// removes it: one token a station, however often it saves.
TEST_F(CommitTokenTest, AConnectionsPreviousTokenIsRemovedByItsNextWritingTransaction) {
    const auto connection = station();
    ASSERT_TRUE(connection) << rt::fileError();
    const std::string count = "SELECT COUNT(*) FROM " + tokenTable_;
    for (const bool commit : {true, true, false, true}) {
        ASSERT_TRUE(writingTransaction(*connection, commit)) << rt::fileError();
        EXPECT_EQ(db_->rows(count).at(0).at(0), "1");
    }
}

} // namespace
