// The connection layer under a failing network: the program's tables reach the server through
// a relay of the test's own, which cuts, freezes or drops a reply; the test looks at the
// database on a road of its own. No test waits for time to pass: a frozen station is given
// short timeouts, and the other station's wait for its lock is what brings the two together.
#include "connection_faults_fixture.h"
#include "person_table.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/failure.h"
#include "runtime/core/user_turn.h"
#include "runtime/data/background_queries.h"
#include "runtime/data/connection_failure.h"
#include "runtime/data/odbc/api.h"
#include "runtime/data/odbc/connection_timeouts.h"
#include "runtime/data/odbc/owner.h"
#include "runtime/data/odbc/table_driver.h"
#include "runtime/data/transaction.h"
#include "tests/support/relayed_server.h"
#include "tests/support/test_database.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

// A table opened while the server cannot be reached does not leave the thread with a second
// connection: once the server is back, every table of the thread is on the one connection,
// and a transaction over them, its statements of every kind included, is all or nothing.
TEST_F(ConnectionFaultsTest, ATableOpenedDuringAnOutageSharesTheThreadsConnection) {
    relay_->cut();
    EXPECT_FALSE(HOLDER.open());
    EXPECT_EQ(rt::fileErrorCode().substr(0, 2), "20") << rt::fileErrorCode();
    relay_->restore();
    rt::endUserTurn();
    ASSERT_TRUE(HOLDER.open()) << rt::fileError();
    ASSERT_TRUE(connectionOf(PERSON));
    EXPECT_EQ(connectionOf(PERSON), connectionOf(HOLDER));

    fillPerson(1, "Ana", "A");
    ASSERT_TRUE(PERSON.add()) << rt::fileError();
    {
        rt::data::Transaction t({&PERSON, &HOLDER});
        ASSERT_TRUE(t.started()) << rt::fileError();
        // A statement of its own through the other table, as a merge moves references.
        ASSERT_TRUE(HOLDER.sql("UPDATE person SET name=? WHERE id=?",
                               {rt::data::Value(std::string("Premjestena")), rt::data::Value(1)}))
            << rt::fileError();
        fillPerson(2, "Iva", "B");
        ASSERT_TRUE(PERSON.add()) << rt::fileError();
        // A later write that fails: the whole transaction goes.
        fillPerson(3, "Eva", "B");
        EXPECT_FALSE(PERSON.add());
        EXPECT_EQ(rt::errorCode(), rt::error::CreatesDuplicateKey);
        ASSERT_TRUE(t.rollback());
    }
    EXPECT_EQ(personCount(), "1");
    EXPECT_EQ(personCount("name='Ana'"), "1");
}

// The tables of one transaction are on one connection, or the transaction does not start.
TEST_F(ConnectionFaultsTest, ATransactionOverTwoConnectionsIsRefusedAtItsStart) {
    personOwner() = db_->owner(); // HOLDER straight to the server, PERSON through the relay
    ASSERT_TRUE(HOLDER.open()) << rt::fileError();
    EXPECT_NE(connectionOf(PERSON), connectionOf(HOLDER));
    EXPECT_FALSE(rt::data::logout(2s, {&PERSON, &HOLDER}));
    EXPECT_EQ(rt::fileErrorCode(), "LOGOUT");
    EXPECT_FALSE(rt::data::inTransaction());
}

// While the server cannot be reached, one action of the user tries one connect, however many
// tables it opens or reads; the next action tries again.
TEST_F(ConnectionFaultsTest, AnUnreachableServerIsTriedOnceInAnAction) {
    rt::endUserTurn();
    relay_->cut();
    const std::uint64_t before = relay_->connectionsTried();
    EXPECT_FALSE(HOLDER.open());
    EXPECT_EQ(PERSON.records(), -1);
    EXPECT_FALSE(HOLDER.open());
    PERSON.clear();
    EXPECT_FALSE(PERSON.get(PE_PRIMARY));
    EXPECT_EQ(relay_->connectionsTried() - before, 1u);
    rt::endUserTurn();
    EXPECT_FALSE(HOLDER.open());
    EXPECT_EQ(relay_->connectionsTried() - before, 2u);
    relay_->restore();
    rt::endUserTurn();
    EXPECT_TRUE(HOLDER.open()) << rt::fileError();
    EXPECT_EQ(PERSON.records(), 0);
}

struct LostReplyCase {
    const char* name;
    // What the station does; the relay throws away the reply to the request that holds
    // `marker`.
    std::function<bool()> write;
    const char* marker;
    const char* where; // the rows that must then be stored once
};

// A write whose reply was lost outside a transaction is found out by its key, not run again
// blindly: the row is stored once and the write succeeds.
TEST_F(ConnectionFaultsTest, AWriteWhoseReplyWasLostIsStoredOnce) {
    const std::vector<LostReplyCase> cases = {
        {"add",
         [] {
             fillPerson(10, "Izgubljeni-odgovor", "L");
             return PERSON.add();
         },
         "Izgubljeni-odgovor", "id=10 AND name='Izgubljeni-odgovor'"},
        {"change",
         [] {
             PERSON.clear();
             PERSON->ID = 10;
             if (!PERSON.get(PE_PRIMARY)) {
                 return false;
             }
             PERSON->NAME = "Promijenjeni-odgovor";
             return PERSON.put();
         },
         "Promijenjeni-odgovor", "id=10 AND name='Promijenjeni-odgovor'"},
    };
    for (const LostReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        relay_->dropReplyTo(c.marker);
        EXPECT_TRUE(c.write()) << rt::errorCode() << " " << rt::fileError();
        EXPECT_TRUE(relay_->replyDropped());
        EXPECT_EQ(personCount(c.where), "1");
        EXPECT_EQ(personCount(), "1");
    }
    // A row the server numbers is found by its values, and keeps the number it was given.
    ASSERT_TRUE(NUMBERED.create()) << rt::fileError();
    ASSERT_TRUE(NUMBERED.open()) << rt::fileError();
    NUMBERED.clear();
    NUMBERED->TEXT = "Brojeni";
    relay_->dropReplyTo("Brojeni");
    EXPECT_TRUE(NUMBERED.add()) << rt::fileError();
    EXPECT_TRUE(relay_->replyDropped());
    EXPECT_EQ(seen("SELECT COUNT(*) FROM `" + db_->name() + "`.numbered"), "1");
    EXPECT_EQ(seen("SELECT idp FROM `" + db_->name() + "`.numbered"),
              std::to_string(NUMBERED->IDP));
    // Deleting, its reply lost: the row is gone and the delete succeeds.
    PERSON.clear();
    PERSON->ID = 10;
    ASSERT_TRUE(PERSON.get(PE_PRIMARY));
    relay_->dropReplyTo("DELETE");
    EXPECT_TRUE(PERSON.erase()) << rt::fileError();
    EXPECT_EQ(personCount(), "0");
}

struct LostCommitCase {
    const char* name;
    std::function<void(testsupport::TcpProxy&)> fault;
    bool kept;
    const char* told; // in the error's text, when the commit fails
};

// A commit whose reply was lost asks the server what it kept: kept, the commit succeeds; not
// kept, or not known, it fails and says which, in words.
TEST_F(ConnectionFaultsTest, ACommitWhoseReplyWasLostTellsWhatTheServerKept) {
    const std::vector<LostCommitCase> cases = {
        {"reply lost", [](testsupport::TcpProxy& r) { r.dropReplyTo("COMMIT"); }, true, ""},
        {"connection lost before, server reachable",
         [](testsupport::TcpProxy& r) {
             r.cut();
             r.restore();
         },
         false, "nisu spremljene"},
        // The COMMIT never left: the transaction's token could not be written before it.
        {"server unreachable", [](testsupport::TcpProxy& r) { r.cut(); }, false, "nisu spremljene"},
    };
    std::int32_t id = 20;
    for (const LostCommitCase& c : cases) {
        SCOPED_TRACE(c.name);
        rt::endUserTurn();
        ASSERT_TRUE(rt::data::logout(2s, {&PERSON})) << rt::fileError();
        ++id;
        fillPerson(id, "Potvrda", std::to_string(id));
        ASSERT_TRUE(PERSON.add()) << rt::fileError();
        c.fault(*relay_);
        const bool committed = rt::data::commit();
        const std::string reason = rt::Failure::now().reason();
        relay_->restore();
        EXPECT_EQ(committed, c.kept) << reason;
        EXPECT_EQ(personCount("id=" + std::to_string(id)), c.kept ? "1" : "0");
        if (!c.kept) {
            EXPECT_NE(reason.find(rt::utf8ToCp1250(c.told)), std::string::npos) << reason;
            EXPECT_TRUE(rt::data::connectionFailed()) << rt::fileErrorCode();
        }
    }
}

// A station waiting for a row that another station's open save holds is told so in words,
// with the server's number.
TEST_F(ConnectionFaultsTest, ALockWaitIsToldInWords) {
    fillPerson(1, "Ana", "A");
    ASSERT_TRUE(PERSON.add());
    ASSERT_TRUE(other_->begin(30s));
    ASSERT_TRUE(other_->execute("UPDATE `" + db_->name() + "`.person SET name='B' WHERE id=1"));
    ASSERT_TRUE(rt::data::logout(1s, {&PERSON}));
    PERSON.clear();
    PERSON->ID = 1;
    ASSERT_TRUE(PERSON.get(PE_PRIMARY));
    PERSON->NAME = "A2";
    EXPECT_FALSE(PERSON.put());
    const std::string reason = rt::Failure::now().reason();
    rt::data::rollback();
    ASSERT_TRUE(other_->rollback());
    EXPECT_NE(
        reason.find(rt::utf8ToCp1250("Podatke koje spremate upravo mijenja druga radna stanica")),
        std::string::npos)
        << reason;
    EXPECT_NE(reason.find("(1205)"), std::string::npos) << reason;
}

// The network to a station freezes right after it asked to commit: the server gives up the
// silent station's session, which frees its locks for the other station, and the station
// itself is told that the connection was lost, within its timeouts.
TEST_F(ConnectionFaultsTest, AFrozenStationFreesItsLocksAndIsTold) {
    fillPerson(1, "Ana", "A");
    ASSERT_TRUE(PERSON.add());
    ASSERT_TRUE(rt::data::logout(2s, {&PERSON}));
    PERSON.clear();
    PERSON->ID = 1;
    ASSERT_TRUE(PERSON.get(PE_PRIMARY));
    PERSON->NAME = "Zamrznuta";
    ASSERT_TRUE(PERSON.put()) << rt::fileError();
    relay_->freeze();
    // The other station waits for the row as long as it must: it gets it once the server has
    // given up the silent station's session.
    bool changed = false;
    bool otherCommitted = false;
    std::thread otherStation([&] {
        changed = other_->begin(60s) && other_->execute("UPDATE `" + db_->name() +
                                                        "`.person SET name='Druga' WHERE id=1");
        otherCommitted = changed && other_->commit();
    });
    const bool committed = rt::data::commit();
    const std::string reason = rt::Failure::now().reason();
    otherStation.join();
    relay_->restore();
    EXPECT_TRUE(changed);
    EXPECT_TRUE(otherCommitted);
    EXPECT_FALSE(committed);
    EXPECT_NE(reason.find(rt::utf8ToCp1250("nisu spremljene")), std::string::npos) << reason;
    EXPECT_EQ(seen("SELECT name FROM `" + db_->name() + "`.person WHERE id=1"), "Druga");
    // Once the network is back the station works again.
    rt::endUserTurn();
    EXPECT_EQ(PERSON.records(), 1) << rt::fileError();
}

// A statement on the relayed connection, answered by its first row's first cell; nothing when
// it failed (the runtime error says why).
std::optional<std::string> firstCell(const std::shared_ptr<rt::data::odbc::Connection>& connection,
                                     const std::string& sql) {
    rt::data::odbc::Statement statement(connection);
    if (!statement.executeDirect(sql)) {
        return std::nullopt;
    }
    rt::data::odbc::Row row;
    bool failed = false;
    if (!statement.fetch(row, failed) || row.empty()) {
        return failed ? std::nullopt : std::optional<std::string>("no row");
    }
    return row[0].value_or("NULL");
}

// Statements that the server works on for longer than the reply timeout (3 s here) without
// sending anything: the program waits for them and gets their outcome. A lock is given up
// once the server says its waiting statement has waited more than twice the reply timeout.
TEST_F(ConnectionFaultsTest, AStatementTheServerStillWorksOnIsWaitedFor) {
    const auto connection = rt::data::odbc::Connection::connect(
        rt::data::odbcConnectionString(*rt::data::parseOdbcOwner(relayed_->owner(db_->name()))));
    ASSERT_TRUE(connection) << rt::fileError();
    ASSERT_TRUE(other_->execute("INSERT INTO `" + db_->name() +
                                "`.person (id, name, code) VALUES (1, 'Ana', 'A')"));
    const std::string table = "`" + db_->name() + "`.person";
    const struct {
        const char* what;
        std::string heldBy; // a lock the other station holds until the statement waited long
        std::string sql;
        std::string answer;
    } cases[] = {
        {"a sleep", "", "SELECT SLEEP(7)", "0"},
        {"a metadata lock", "LOCK TABLES " + table + " WRITE",
         "SELECT name FROM " + table + " WHERE id = 1", "Ana"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::thread holder;
        if (!c.heldBy.empty()) {
            ASSERT_TRUE(other_->execute(c.heldBy)) << rt::fileError();
            holder = std::thread([&] {
                // The barrier: the server shows the statement waiting for 7 s or longer.
                while (seen("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE INFO = '" +
                            c.sql + "' AND TIME >= 7") == "0") {
                    std::this_thread::sleep_for(100ms); // the pace of looking, not a wait
                }
                other_->execute("UNLOCK TABLES");
            });
        }
        const auto answer = firstCell(connection, c.sql);
        if (holder.joinable()) {
            holder.join();
        }
        EXPECT_EQ(answer.value_or("failed: " + rt::fileError()), c.answer);
        EXPECT_EQ(connection->generation(), 0U) << "the connection was made anew";
    }
}

// The same through the program's other roads to the server: a table's own statement (an UPDATE
// that the server works on for 7 s, on the thread's connection) and a statement of the
// background workers.
TEST_F(ConnectionFaultsTest, TheTablesAndTheBackgroundWorkersWaitForAServerAtWork) {
    fillPerson(1, "Ana", "A");
    ASSERT_TRUE(PERSON.add()) << rt::fileError();
    ASSERT_TRUE(HOLDER.open()) << rt::fileError();
    EXPECT_TRUE(HOLDER.sql("UPDATE person SET name = 'Spora' WHERE id = 1 AND SLEEP(7) = 0"))
        << rt::fileError();
    EXPECT_EQ(seen("SELECT name FROM `" + db_->name() + "`.person WHERE id = 1"), "Spora");
    EXPECT_EQ(connectionOf(HOLDER)->generation(), 0U) << "the connection was made anew";

    rt::data::BackgroundQueries background(
        rt::data::odbcConnectionString(*rt::data::parseOdbcOwner(relayed_->owner(db_->name()))), 1);
    const auto answer = background.await(background.submit("SELECT SLEEP(7) + 5", {}));
    EXPECT_TRUE(answer.ok) << answer.failure;
    ASSERT_EQ(answer.rows.size(), 1U);
    EXPECT_EQ(answer.rows[0].at(0).value_or("NULL"), "5");
}

// The whole network freezes while the server works on a long statement: the station is told
// that the connection was lost (the server no longer answers the question whether the statement
// still runs) long before the statement would end.
TEST_F(ConnectionFaultsTest, AServerThatNoLongerAnswersDuringALongStatementIsToldLost) {
    const auto connection = rt::data::odbc::Connection::connect(
        rt::data::odbcConnectionString(*rt::data::parseOdbcOwner(relayed_->owner(db_->name()))));
    ASSERT_TRUE(connection) << rt::fileError();
    relay_->freezeAllAfter("SLEEP(600)");
    const auto answer = firstCell(connection, "SELECT SLEEP(600)");
    const std::string code = rt::fileErrorCode();
    relay_->restore();
    EXPECT_FALSE(answer.has_value()) << *answer;
    EXPECT_TRUE(rt::data::connectionFailed()) << code << " " << rt::fileError();
    // The server still sleeps for the station that is gone.
    const std::string sleeping =
        seen("SELECT ID FROM information_schema.PROCESSLIST WHERE INFO = 'SELECT SLEEP(600)'");
    if (sleeping != "none") {
        db_->execute("KILL QUERY " + sleeping);
    }
}

} // namespace
