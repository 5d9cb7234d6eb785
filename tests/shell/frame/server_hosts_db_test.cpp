// The list of servers in the settings reaches the program's connections: a station connects to
// the first server of the list that answers, whatever server or local socket its data source
// names, and to none when none answers, which is a lost connection to the server.

#include "runtime/core/error.h"
#include "runtime/core/user_turn.h"
#include "runtime/data/connection_failure.h"
#include "runtime/data/odbc/server_hosts.h"
#include "runtime/data/transaction.h"
#include "services/datamodel/datamodel_files.h"
#include "shell/server_hosts.h"
#include "shell_database.h"
#include "tests/support/dead_port.h"
#include "tests/support/tcp_proxy.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace {

class ServerHostsDbTest : public ShellDatabaseTest {
protected:
    void TearDown() override {
        rt::data::odbc::setServerHosts({});
        K_HOST = "";
        first_.reset();
        ShellDatabaseTest::TearDown();
    }

    // The servers of the settings: first a relay to the test's server (first_), which the test
    // stops as a server whose process ends, then the server itself.
    bool listFirstTheRelayThenTheServer() {
        const char* port = std::getenv("VOMAR_DB_PORT");
        if (port == nullptr) {
            return false;
        }
        first_ = std::make_unique<testsupport::TcpProxy>(std::atoi(port));
        K_HOST = "127.0.0.1:" + std::to_string(first_->port()) + ", 127.0.0.1:" + port;
        K_PORT = 3306;
        shell::applyServerHosts();
        return first_->listening();
    }

    std::unique_ptr<testsupport::TcpProxy> first_;
};

TEST_F(ServerHostsDbTest, AStationConnectsToTheFirstServerOfTheListThatAnswers) {
    const testsupport::DeadPort down;
    const testsupport::DeadPort alsoDown;
    ASSERT_NE(down.port(), 0);
    ASSERT_NE(alsoDown.port(), 0);
    const char* port = std::getenv("VOMAR_DB_PORT");
    ASSERT_NE(port, nullptr);
    const std::string live = port;
    const std::string dead = std::to_string(down.port());
    const struct {
        std::string hosts;
        bool connects;
    } cases[] = {
        {"127.0.0.1:" + dead + ", 127.0.0.1:" + live, true},
        {"127.0.0.1:" + live + ",127.0.0.1:" + dead, true},
        {"127.0.0.1:" + dead + ", 127.0.0.1:" + std::to_string(alsoDown.port()), false},
    };
    for (const auto& c : cases) {
        K_HOST = c.hosts;
        K_PORT = 3306;
        shell::applyServerHosts();
        ASSERT_NE(rt::data::odbc::serverHosts(), "") << c.hosts;
        // A thread of its own: its connections are made anew, from the list.
        std::string answer;
        bool opened = false;
        bool lost = false;
        std::thread station([&] {
            opened = QXSELECT.open() &&
                     QXSELECT.sql("SELECT @@port, DATABASE(), (SELECT HOST LIKE '%:%' FROM "
                                  "information_schema.PROCESSLIST WHERE ID = CONNECTION_ID())") &&
                     QXSELECT.next();
            answer = opened ? QXSELECT->P1.clipped() + " " + QXSELECT->P2.clipped() + " " +
                                  QXSELECT->P3.clipped()
                            : rt::fileError();
            lost = !opened && rt::data::connectionFailed();
            rt::data::TableBase::closeAllOnThisThread();
        });
        station.join();
        EXPECT_EQ(opened, c.connects) << c.hosts << ": " << answer;
        if (c.connects) {
            // Over the network (the session's host has a port), not through the data
            // source's local socket.
            EXPECT_EQ(answer, live + " " + db_->name() + " 1") << c.hosts;
        } else {
            EXPECT_TRUE(lost) << c.hosts << ": " << answer;
        }
    }
}

// The first server of the list stops while a station works on it (its port then refuses, as
// that of a server whose process has ended): the station's next read is run again on a
// connection made anew, which goes to the next server of the list.
TEST_F(ServerHostsDbTest, AStationGoesOnOnTheNextServerWhenTheFirstStops) {
    ASSERT_TRUE(listFirstTheRelayThenTheServer()) << "no server port, or the relay cannot listen";
    testsupport::TcpProxy& first = *first_;
    const std::string session = "SELECT CONNECTION_ID()";
    std::string before;
    std::string after;
    std::uint64_t relayedBefore = 0;
    std::thread station([&] {
        if (QXSELECT.open() && QXSELECT.sql(session) && QXSELECT.next()) {
            before = QXSELECT->P1.clipped();
        }
        relayedBefore = first.connectionsRelayed();
        first.stop();
        after = QXSELECT.sql(session) && QXSELECT.next() ? QXSELECT->P1.clipped()
                                                         : "failed: " + rt::fileError();
        rt::data::TableBase::closeAllOnThisThread();
    });
    station.join();
    ASSERT_FALSE(before.empty());
    EXPECT_GE(relayedBefore, 1U); // the first server was the one used
    EXPECT_FALSE(after.empty());
    EXPECT_NE(after.rfind("failed", 0), 0U) << after;
    EXPECT_NE(after, before); // another session: the connection was made anew
    EXPECT_EQ(first.connectionsRelayed(), relayedBefore); // and not through the first server
}

// A save under way when the first server stops is not stored there and fails as a lost
// connection (the action tells it once); the user's next save goes to the next server.
TEST_F(ServerHostsDbTest, ASaveCutByTheFirstServerStoppingFailsAndTheNextSaveGoesToTheNext) {
    ASSERT_TRUE(db_->execute("INSERT INTO katpriznanja (id, opis) VALUES (1, 'prije')"));
    ASSERT_TRUE(listFirstTheRelayThenTheServer()) << "no server port, or the relay cannot listen";
    testsupport::TcpProxy& first = *first_;
    const auto save = [](const std::string& text) {
        return rt::data::logout(std::chrono::seconds(10), {&QXSELECT}) &&
               QXSELECT.sql("UPDATE katpriznanja SET opis = '" + text + "' WHERE id = 1") &&
               rt::data::commit();
    };
    bool cut = true;
    bool lost = false;
    bool next = false;
    std::uint64_t relayed = 0;
    std::thread station([&] {
        if (!QXSELECT.open()) {
            return;
        }
        cut = rt::data::logout(std::chrono::seconds(10), {&QXSELECT}) &&
              QXSELECT.sql("UPDATE katpriznanja SET opis = 'presjeceno' WHERE id = 1");
        relayed = first.connectionsRelayed();
        first.stop();
        cut = cut && rt::data::commit();
        lost = rt::data::connectionFailed();
        if (rt::data::inTransaction()) {
            rt::data::rollback();
        }
        rt::endUserTurn();
        next = save("poslije");
        rt::data::TableBase::closeAllOnThisThread();
    });
    station.join();
    EXPECT_GE(relayed, 1U);
    EXPECT_FALSE(cut);
    EXPECT_TRUE(lost);
    EXPECT_TRUE(next) << rt::fileError();
    EXPECT_EQ(column("SELECT opis FROM katpriznanja WHERE id = 1"),
              std::vector<std::string>{"poslije"});
    EXPECT_EQ(first.connectionsRelayed(), relayed);
}

} // namespace
