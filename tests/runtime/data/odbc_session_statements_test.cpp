// The statements every new session runs first: the process's and the calling thread's, on a
// connection made for the first time and on one made anew in place after its session was
// ended on the server.

#include "runtime/data/session_statements.h"
#include "sql_fixture.h"

#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

class SessionStatementsTest : public SqlTableTest {
protected:
    void TearDown() override {
        rt::data::setSessionStatements({});
        SqlTableTest::TearDown();
    }

    // The session variables @vomar_a and @vomar_b as the thread's session holds them.
    static std::string variables() {
        EXPECT_TRUE(HOLDER.sql("SELECT CONCAT_WS('|', IFNULL(@vomar_a, '-'), IFNULL(@vomar_b, "
                               "'-'))"))
            << rt::fileError();
        std::vector<std::optional<std::string_view>> cells;
        EXPECT_TRUE(HOLDER.nextCells(cells)) << rt::fileError();
        return cells.empty() ? std::string() : std::string(cells.at(0).value_or("NULL"));
    }

    // Ends the thread's session on the server, as a server restart or a lost network does.
    void endSession() {
        ASSERT_TRUE(HOLDER.sql("SELECT CONNECTION_ID()")) << rt::fileError();
        std::vector<std::optional<std::string_view>> cells;
        ASSERT_TRUE(HOLDER.nextCells(cells)) << rt::fileError();
        const std::string id(cells.at(0).value_or("0"));
        ASSERT_TRUE(db_->execute("KILL CONNECTION " + id)) << rt::fileError();
    }
};

TEST_F(SessionStatementsTest, AConnectionMadeAnewRunsTheProcessAndThreadStatementsAgain) {
    // The tables' connection was made before any statement was set: it runs none.
    EXPECT_EQ(variables(), "-|-");

    rt::data::setSessionStatements({"SET @vomar_a = 'korisnik'"});
    const rt::data::ThreadSessionStatement reason("SET @vomar_b = 'posao'");
    endSession();
    // The read after the lost session runs again on the connection made anew, which ran both
    // statements first.
    EXPECT_EQ(variables(), "korisnik|posao");
}

TEST_F(SessionStatementsTest, AThreadStatementEndsWithItsObjectAndStaysOnItsThread) {
    rt::data::setSessionStatements({"SET @vomar_a = 'korisnik'"});
    {
        const rt::data::ThreadSessionStatement reason("SET @vomar_b = 'posao'");
        EXPECT_EQ(
            rt::data::sessionStatements(),
            (std::vector<std::string>{"SET @vomar_a = 'korisnik'", "SET @vomar_b = 'posao'"}));
        std::vector<std::string> other;
        std::thread([&other] { other = rt::data::sessionStatements(); }).join();
        EXPECT_EQ(other, std::vector<std::string>{"SET @vomar_a = 'korisnik'"});
    }
    EXPECT_EQ(rt::data::sessionStatements(), std::vector<std::string>{"SET @vomar_a = 'korisnik'"});
    endSession();
    EXPECT_EQ(variables(), "korisnik|-");
}

TEST_F(SessionStatementsTest, AStatementTheServerRefusesFailsTheConnect) {
    rt::data::setSessionStatements({"SET @vomar_a = (SELECT x FROM no_such_table)"});
    endSession();
    EXPECT_FALSE(HOLDER.sql("SELECT 1"));
    EXPECT_EQ(rt::fileErrorCode(), "1146") << rt::fileError();
}

} // namespace
