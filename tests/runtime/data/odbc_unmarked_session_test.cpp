// A session that lost its connection before it could take its named lock (the network froze
// right after the request) is ended and waited for by the server itself: one KILL and one
// statement that waits on the server until the session has gone, never a question asked again
// and again. The connection made anew goes on with a mark of its own.
#include "connection_faults_fixture.h"
#include "runtime/data/odbc/statement_log.h"

#include <algorithm>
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

TEST_F(UnmarkedSessionTest, ASessionWithoutItsMarkIsWaitedForByTheServerInOneStatement) {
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
    // The frozen session was given up and the connection made anew once.
    EXPECT_EQ(station->generation(), 1U);
    EXPECT_FALSE(station->abandonedMayRun());
    const auto kill = std::find_if(sent.begin(), sent.end(), [](const std::string& sql) {
        return sql.rfind("KILL CONNECTION ", 0) == 0;
    });
    ASSERT_NE(kill, sent.end());
    const std::string abandoned = kill->substr(std::string("KILL CONNECTION ").size());
    EXPECT_EQ(sentHolding(sent, "KILL CONNECTION "), 1U);
    EXPECT_EQ(sentHolding(sent, "PROCESSLIST WHERE ID = " + abandoned + ")"), 1U);
    // The one statement that waited is a block the server ran; it is the only one of the new
    // session, which killed one session.
    EXPECT_EQ(counted(station, "Com_compound_sql"), "1");
    EXPECT_EQ(counted(station, "Com_kill"), "1");
    // The server no longer knows the abandoned session; the station goes on in its new one.
    EXPECT_EQ(seen("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = " + abandoned),
              "0");
    ASSERT_TRUE(station->sessionId().has_value());
    EXPECT_NE(std::to_string(*station->sessionId()), abandoned);
    EXPECT_EQ(seen("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = " +
                   std::to_string(*station->sessionId())),
              "1");
    relay_->restore();
}

} // namespace
