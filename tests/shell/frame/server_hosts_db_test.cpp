// The list of servers in the settings reaches the program's connections: a station connects to
// the first server of the list that answers, whatever server or local socket its data source
// names, and to none when none answers, which is a lost connection to the server.

#include "runtime/core/error.h"
#include "runtime/core/user_turn.h"
#include "runtime/data/connection_failure.h"
#include "runtime/data/odbc/server_hosts.h"
#include "runtime/data/odbc/table_driver.h"
#include "runtime/data/transaction.h"
#include "services/datamodel/datamodel_files.h"
#include "shell/server_hosts.h"
#include "shell_database.h"
#include "tests/support/dead_port.h"
#include "tests/support/patience.h"
#include "tests/support/tcp_proxy.h"

#include <cstdlib>
#include <latch>
#include <memory>
#include <optional>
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

    // The servers of the settings: the test's server twice, reached over the network.
    static std::string listOfTheServer() {
        const char* port = std::getenv("VOMAR_DB_PORT");
        return port == nullptr ? std::string()
                               : std::string("127.0.0.1:") + port + ", 127.0.0.1:" + port;
    }

    // The session that the calling thread's table is open on: its number, whether it goes over
    // the network (its host has a port) rather than the data source's local socket, its mark.
    struct Session {
        std::string id;
        bool overNetwork = false;
        std::string mark;
    };
    static Session sessionOf(rt::data::TableBase& table) {
        Session session;
        if (QXSELECT.sql("SELECT CONNECTION_ID(), (SELECT HOST LIKE '%:%' FROM "
                         "information_schema.PROCESSLIST WHERE ID = CONNECTION_ID())") &&
            QXSELECT.next()) {
            session.id = QXSELECT->P1.clipped();
            session.overNetwork = QXSELECT->P2.clipped() == "1";
        }
        const auto* driver = dynamic_cast<const rt::data::odbc::TableDriver*>(table.driver());
        if (driver != nullptr && driver->connection() && driver->connection()->sessionMark()) {
            session.mark = *driver->connection()->sessionMark();
        }
        return session;
    }

    // Whether the session of that mark has ended: the server gives its mark to the test's own
    // session exactly when it has (waiting as long as the program may take).
    bool sessionEnded(const std::string& mark) {
        const std::string name = "'" + mark + "'";
        const auto got = db_->rows("SELECT GET_LOCK(" + name + ", " +
                                   std::to_string(testsupport::patience.count()) + ")");
        db_->execute("DO RELEASE_LOCK(" + name + ")");
        return !got.empty() && !got[0].empty() && got[0][0] == "1";
    }

    std::unique_ptr<testsupport::TcpProxy> first_;
};

// A list of servers typed at the login, whose tables stay open on the data source's own server
// meanwhile: their session lives on while they do (a transaction never spans two servers) and
// ends with the last of them, instead of staying idle on that server for the rest of the day;
// the thread's next table goes over the list.
TEST_F(ServerHostsDbTest, TheLoginsSessionOnTheFormerServerEndsWithItsLastTable) {
    const std::string list = listOfTheServer();
    ASSERT_FALSE(list.empty());
    Session before;
    Session during;
    Session after;
    std::latch closed(1);
    std::latch checked(1);
    std::thread login([&] {
        if (QXSELECT.open()) {
            before = sessionOf(QXSELECT);
        }
        K_HOST = list;
        K_PORT = 3306;
        shell::applyServerHosts();
        during = sessionOf(QXSELECT);
        rt::data::TableBase::closeAllOnThisThread();
        if (QXSELECT.open()) {
            after = sessionOf(QXSELECT);
        }
        closed.count_down();
        checked.wait(); // the thread lives on, with a table open, while its former session is
                        // looked at
        rt::data::TableBase::closeAllOnThisThread();
    });
    closed.wait();
    const bool ended = !before.mark.empty() && sessionEnded(before.mark);
    checked.count_down();
    login.join();
    ASSERT_FALSE(before.id.empty()) << rt::fileError();
    ASSERT_FALSE(before.mark.empty());
    EXPECT_FALSE(before.overNetwork); // through the data source's socket
    EXPECT_EQ(during.id, before.id);  // the open table stayed on its session
    EXPECT_TRUE(after.overNetwork);   // then over the list
    EXPECT_TRUE(ended) << "session " << before.id << " stayed open";
}

// A list typed while no table of the thread is open: the thread's session on the data source's
// own server ends at once, though the thread goes on without opening anything.
TEST_F(ServerHostsDbTest, AnUnusedSessionOnTheFormerServerEndsWhenTheListIsTaken) {
    const std::string list = listOfTheServer();
    ASSERT_FALSE(list.empty());
    Session before;
    std::latch taken(1);
    std::latch checked(1);
    std::thread login([&] {
        if (QXSELECT.open()) {
            before = sessionOf(QXSELECT);
        }
        rt::data::TableBase::closeAllOnThisThread();
        K_HOST = list;
        K_PORT = 3306;
        shell::applyServerHosts();
        taken.count_down();
        checked.wait(); // the thread lives on while its former session is looked at
    });
    taken.wait();
    const bool ended = !before.mark.empty() && sessionEnded(before.mark);
    checked.count_down();
    login.join();
    ASSERT_FALSE(before.mark.empty()) << rt::fileError();
    EXPECT_FALSE(before.overNetwork);
    EXPECT_TRUE(ended) << "session " << before.id << " stayed open";
}

// Threads that end with their tables open (a list's thread closed by the program's end) after
// the servers changed, on another thread or on their own, many times in one process: each
// thread's sessions end with it, and its end touches nothing of the thread that is gone.
TEST_F(ServerHostsDbTest, AThreadEndingWithItsTablesOpenAfterTheServersChangedEndsItsSessions) {
    const std::string list = listOfTheServer();
    ASSERT_FALSE(list.empty());
    K_PORT = 3306;
    for (int round = 0; round < 24; ++round) {
        const std::string hosts = round % 2 == 0 ? list : std::string();
        const bool changedByItself = round / 2 % 2 == 1;
        Session session;
        std::optional<std::int64_t> highest;
        std::latch opened(1);
        std::latch changed(1);
        std::thread station([&] {
            if (QXSELECT.open() && OPCINE.open()) {
                session = sessionOf(QXSELECT);
                // The thread's second connection, for the latest state of a table.
                highest = OPCINE.latestHighest(*OPCINE.declaration().findField("OPC:SIFRAOPCINE"));
            }
            opened.count_down();
            changed.wait();
            if (changedByItself) {
                K_HOST = hosts;
                shell::applyServerHosts();
            }
            // Ends without closing its tables.
        });
        opened.wait();
        if (!changedByItself) {
            K_HOST = hosts;
            shell::applyServerHosts();
        }
        changed.count_down();
        station.join();
        ASSERT_FALSE(session.mark.empty()) << round << ": " << rt::fileError();
        EXPECT_TRUE(highest.has_value()) << round;
        EXPECT_TRUE(sessionEnded(session.mark)) << round << ": session " << session.id;
    }
}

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
