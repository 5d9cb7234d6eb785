// A session the program leaves is ended on the server before anything it may have run is looked
// for. One known only by its number (it holds no mark) is ended only when the number still
// names it: in the same life of the server. The server ends it and waits for it in one
// statement, never a question asked again and again. A session that lost its connection while
// it was set up ran nothing of the program's: the connect gives it up and makes one new session,
// never more.
#include "connection_faults_fixture.h"
#include "runtime/data/connection_failure.h"
#include "runtime/data/odbc/statement_log.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using UnmarkedSessionTest = ConnectionFaultsTest;

std::size_t sentHolding(const std::vector<std::string>& sent, const std::string& text) {
    return static_cast<std::size_t>(std::count_if(sent.begin(), sent.end(), [&](const auto& sql) {
        return sql.find(text) != std::string::npos;
    }));
}

// What the server counted of one kind of statement for a session, asked on that session.
std::string counted(const std::shared_ptr<rt::data::odbc::Connection>& connection,
                    const std::string& counter) {
    rt::data::odbc::Statement status(connection);
    rt::data::odbc::Row row;
    bool failed = false;
    std::string value = "none";
    if (status.executeDirect("SHOW SESSION STATUS LIKE '" + counter + "'") &&
        status.fetch(row, failed) && row.size() > 1 && row[1]) {
        value = *row[1];
    }
    status.closeCursor();
    return value;
}

TEST_F(UnmarkedSessionTest, ASessionLostWhileItWasSetUpIsGivenUpForOneNewSession) {
    relay_->freezeAfter("GET_LOCK('vomar.sesija");
    std::vector<std::string> sent;
    std::shared_ptr<rt::data::odbc::Connection> station;
    {
        rt::data::odbc::StatementLog log;
        station = rt::data::odbc::Connection::connect(rt::data::odbcConnectionString(
            *rt::data::parseOdbcOwner(relayed_->owner(db_->name()))));
        sent = log.statements();
    }
    ASSERT_TRUE(station) << rt::fileError();
    EXPECT_TRUE(relay_->connectionFrozen());
    // The connection was made in one go, on the second session, which holds its mark.
    EXPECT_EQ(station->generation(), 0U);
    EXPECT_FALSE(station->abandonedMayRun());
    EXPECT_TRUE(station->abandonedSessions().empty());
    EXPECT_EQ(sentHolding(sent, "KILL CONNECTION "), 0U);
    EXPECT_EQ(sentHolding(sent, "GET_LOCK('vomar.sesija"), 2U);
    ASSERT_TRUE(station->sessionId().has_value());
    EXPECT_EQ(seen("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = " +
                   std::to_string(*station->sessionId())),
              "1");
    relay_->restore();
}

TEST_F(UnmarkedSessionTest, ANetworkThatTakesEverySessionAtItsSetUpEndsTheConnect) {
    relay_->freezeEachAfter("GET_LOCK('vomar.sesija");
    std::vector<std::string> sent;
    std::shared_ptr<rt::data::odbc::Connection> station;
    {
        rt::data::odbc::StatementLog log;
        station = rt::data::odbc::Connection::connect(rt::data::odbcConnectionString(
            *rt::data::parseOdbcOwner(relayed_->owner(db_->name()))));
        sent = log.statements();
    }
    EXPECT_FALSE(station);
    EXPECT_TRUE(rt::data::connectionFailed()) << rt::fileErrorCode() << " " << rt::fileError();
    EXPECT_EQ(sentHolding(sent, "GET_LOCK('vomar.sesija"), 2U);
    relay_->restore();
}

// The server's start as a session reads it now.
std::int64_t serverStartedNow(const std::function<std::string(const std::string&)>& seenBy) {
    return std::stoll(seenBy("SELECT UNIX_TIMESTAMP() - (SELECT VARIABLE_VALUE FROM "
                             "information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME = 'UPTIME')"));
}

TEST_F(UnmarkedSessionTest, AnUnmarkedSessionIsEndedOnlyWhileItsNumberStillNamesIt) {
    const auto seenBy = [this](const std::string& sql) { return seen(sql); };
    const std::int64_t started = serverStartedNow(seenBy);
    struct Case {
        const char* name;
        std::optional<std::int64_t> serverStarted; // of the session left
        bool ended;                                // what the station may take as certain
        bool killed;                               // the session of that number was ended
    };
    const std::vector<Case> cases = {
        {"the same life of the server", started, true, true},
        {"a life of the server before a restart", started - 3600, true, false},
        {"a life of the server not known", std::nullopt, false, false},
    };
    const std::string owner =
        rt::data::odbcConnectionString(*rt::data::parseOdbcOwner(db_->owner()));
    const auto station = rt::data::odbc::Connection::connect(owner);
    ASSERT_TRUE(station) << rt::fileError();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A session of that number, as the station's left one or another's that took it.
        const auto bystander = rt::data::odbc::Connection::connect(owner);
        ASSERT_TRUE(bystander && bystander->sessionId()) << rt::fileError();
        const std::string id = std::to_string(*bystander->sessionId());
        std::vector<std::string> sent;
        bool ended = false;
        {
            rt::data::odbc::StatementLog log;
            ended = station->endAbandonedSession(
                {*bystander->sessionId(), std::nullopt, c.serverStarted, std::string(), true});
            sent = log.statements();
        }
        EXPECT_EQ(ended, c.ended);
        EXPECT_EQ(sentHolding(sent, "KILL CONNECTION "), c.killed ? 1U : 0U);
        EXPECT_EQ(seen("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = " + id),
                  c.killed ? "0" : "1");
        if (c.killed) {
            // The server waited for it in one block of its own.
            EXPECT_EQ(sentHolding(sent, "PROCESSLIST WHERE ID = " + id + ")"), 1U);
        }
    }
    EXPECT_EQ(counted(station, "Com_kill"), "1");
}

} // namespace
