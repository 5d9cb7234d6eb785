// What a station is told, and what it does next, when the outcome of its write or commit was
// lost on the way: a commit is read by the transaction's own token whatever another station
// saves meanwhile; a write that cannot be asked about is "not known", and the next save of the
// same row finds out; an abandoned statement never lands later; a rolled-back change is tried
// again against the row as it was read.
#include "connection_faults_fixture.h"
#include "runtime/core/failure.h"
#include "runtime/core/user_turn.h"
#include "runtime/data/connection_failure.h"
#include "runtime/data/odbc/commit_token.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <thread>

namespace {

class LostOutcomeTest : public ConnectionFaultsTest {
protected:
    void SetUp() override {
        ConnectionFaultsTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // The other station holds its rows as long as the test needs: its session is not given
        // up as a silent one.
        rt::data::odbc::setConnectionTimeouts(ConnectionTimeouts{3s, 3s, 120s});
        ASSERT_TRUE(db_->execute(rt::data::odbc::commitTokenTableSql(
            "`" + db_->name() + "`.`" + std::string(rt::data::odbc::commitTokenTable) + "`")));
    }

    std::string tokens() {
        return seen("SELECT COUNT(*) FROM `" + db_->name() + "`.`" +
                    std::string(rt::data::odbc::commitTokenTable) + "`");
    }
};

bool readPerson(std::int32_t id) {
    PERSON.clear();
    PERSON->ID = id;
    return PERSON.get(PE_PRIMARY);
}

struct OtherSaveCase {
    const char* name;
    std::function<bool()> write; // this station's, in its transaction
    std::string otherSql;        // the other station's save of the same row, waiting for it
    std::string where;           // both saves kept, in their order
};

// The reply to a commit is lost while another station waits to save the same row: the other
// station's save lands right after ours, and the check still reads ours as kept (a freed number
// taken again, a changed row changed again). The station's last token stays until its next
// save removes it.
TEST_F(LostOutcomeTest, ALostCommitReplyIsReadByTheTransactionsOwnToken) {
    fillPerson(1, "Ana", "A");
    ASSERT_TRUE(PERSON.add()) << rt::fileError();
    fillPerson(2, "Iva", "I");
    ASSERT_TRUE(PERSON.add()) << rt::fileError();
    const std::string person = "`" + db_->name() + "`.person";
    const std::vector<OtherSaveCase> cases = {
        {"a deleted number taken again", [] { return readPerson(1) && PERSON.erase(); },
         "INSERT INTO " + person + " (id, name, code) VALUES (1, 'Druga', 'D')",
         "id=1 AND name='Druga'"},
        {"a changed row changed again",
         [] {
             if (!readPerson(2)) {
                 return false;
             }
             PERSON->NAME = "Moja";
             return PERSON.put();
         },
         "UPDATE " + person + " SET name=CONCAT(name, '+Druga') WHERE id=2",
         "id=2 AND name='Moja+Druga'"},
    };
    for (const OtherSaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        rt::endUserTurn();
        ASSERT_TRUE(rt::data::logout(2s, {&PERSON})) << rt::fileError();
        ASSERT_TRUE(c.write()) << rt::fileError();
        bool otherSaved = false;
        std::thread otherStation([&] {
            otherSaved = other_->begin(60s) && other_->execute(c.otherSql) && other_->commit();
        });
        const bool met = someoneWaitsForALock();
        relay_->dropReplyTo("COMMIT");
        const bool committed = met && rt::data::commit();
        const std::string reason = rt::Failure::now().reason();
        if (!met) {
            rt::data::rollback();
        }
        otherStation.join();
        ASSERT_TRUE(met);
        EXPECT_TRUE(relay_->replyDropped());
        EXPECT_TRUE(committed) << reason;
        EXPECT_TRUE(otherSaved);
        EXPECT_EQ(personCount(c.where), "1");
    }
    rt::endUserTurn();
    ASSERT_TRUE(rt::data::logout(2s, {&PERSON}));
    fillPerson(3, "Treci", "T");
    ASSERT_TRUE(PERSON.add()) << rt::fileError();
    ASSERT_TRUE(rt::data::commit()) << rt::fileError();
    // One a station: this station's last and the other station's last (it saved twice).
    EXPECT_EQ(tokens(), "2");
}

// A new row whose reply is lost while the server cannot be asked (the whole network freezes
// right after the request): told "not known", never "not saved"; once the server is back the
// same row saved again is found stored, and is not a duplicate of itself.
TEST_F(LostOutcomeTest, AnAddThatCannotBeAskedAboutIsNotKnownAndFoundOnTheNextSave) {
    struct Case {
        const char* name;
        const char* marker;
        std::function<bool()> add;
        std::string count;
    };
    const std::vector<Case> cases = {
        {"by key", "Nepoznati",
         [] {
             fillPerson(30, "Nepoznati", "N");
             return PERSON.add();
         },
         "SELECT COUNT(*) FROM `" + db_->name() + "`.person WHERE id=30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt::endUserTurn();
        relay_->freezeAllAfter(c.marker);
        EXPECT_FALSE(c.add());
        const int code = rt::errorCode();
        const std::string fileCode = rt::fileErrorCode();
        relay_->restore();
        EXPECT_TRUE(rt::data::commitOutcomeUnknown(code, fileCode)) << code << " " << fileCode;
        EXPECT_EQ(seen(c.count), "1");
        rt::endUserTurn();
        EXPECT_TRUE(c.add()) << rt::errorCode() << " " << rt::fileError();
        EXPECT_EQ(seen(c.count), "1");
    }
}

// A new row waits for a row lock that another station holds longer than the read timeout: the
// server is at work on the statement, so the station waits with it and never takes it for a
// lost server; when the server ends the wait (its lock wait timeout) the save is told failed in
// words, and nothing of it lands when the other station lets go; the next save stores the row
// once.
TEST_F(LostOutcomeTest, AWriteWaitingForALockIsWaitedForAndNeverLandsLater) {
    const std::string person = "`" + db_->name() + "`.person";
    ASSERT_TRUE(other_->begin(60s)) << rt::fileError();
    ASSERT_TRUE(
        other_->execute("INSERT INTO " + person + " (id, name, code) VALUES (40, 'Druga', 'D40')"));
    const auto* connection = connectionOf(PERSON);
    ASSERT_NE(connection, nullptr);
    const std::optional<std::int64_t> session = connection->sessionId();
    ASSERT_TRUE(session.has_value());
    // Twice the read timeout of this station (3 s).
    ASSERT_TRUE(PERSON.sql("SET SESSION innodb_lock_wait_timeout=6")) << rt::fileError();
    fillPerson(40, "Moja", "M40");
    EXPECT_FALSE(PERSON.add());
    EXPECT_EQ(rt::fileErrorCode(), "1205") << rt::fileError();
    EXPECT_FALSE(rt::data::connectionFailed());
    // The station kept its session: nothing was taken for lost, and nothing waits any more.
    EXPECT_EQ(connection->sessionId(), session);
    // (Of this test's database: tests beside it on the same server wait for their own locks.)
    EXPECT_EQ(testsupport::described(testsupport::lockWaitIn(db_->name())), "none");
    ASSERT_TRUE(other_->rollback());
    EXPECT_EQ(personCount(), "0");
    rt::endUserTurn();
    fillPerson(40, "Moja", "M40");
    EXPECT_TRUE(PERSON.add()) << rt::errorCode() << " " << rt::fileError();
    EXPECT_EQ(personCount("id=40 AND name='Moja'"), "1");
    EXPECT_EQ(personCount(), "1");
}

// A new row waits for a row lock that another station holds, longer than the station's read
// timeout, when the station's connection is lost. Before the station looks whether the row went
// in, the abandoned session is ended on the server, so its INSERT can no longer land: the
// station's own INSERT, run again on the connection made anew, is the only one that waits on.
// Without that, the abandoned INSERT would be first in the queue for the lock and the station
// would be told that its own row is a duplicate. The other station then rolls back (the row is
// the station's, stored once and told saved) or commits (the key is the other station's; the
// station is told so, and nothing of its row is stored).
TEST_F(LostOutcomeTest, AWriteWhoseConnectionIsLostWhileItWaitsIsEndedBeforeItIsLookedFor) {
    struct Case {
        const char* name;
        bool otherCommits;
    };
    const std::string person = "`" + db_->name() + "`.person";
    for (const Case& c :
         {Case{"the other station rolls back", false}, Case{"the other station commits", true}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db_->execute("DELETE FROM " + person)) << rt::fileError();
        rt::endUserTurn();
        const auto* connection = connectionOf(PERSON);
        ASSERT_NE(connection, nullptr);
        const std::optional<std::int64_t> abandoned = connection->sessionId();
        ASSERT_TRUE(abandoned.has_value());
        const std::uint64_t generation = connection->generation();
        ASSERT_TRUE(PERSON.sql("SET SESSION innodb_lock_wait_timeout=120")) << rt::fileError();
        ASSERT_TRUE(other_->begin(120s)) << rt::fileError();
        ASSERT_TRUE(other_->execute("INSERT INTO " + person +
                                    " (id, name, code) VALUES (40, 'Druga', 'D40')"));
        std::optional<testsupport::ServerTransaction> firstWait;
        std::optional<testsupport::ServerTransaction> secondWait;
        bool otherEnded = false;
        std::thread otherStation([&] {
            // The barrier: the station's INSERT has waited longer than its read timeout (3 s by
            // the server's count of the wait); its connection goes; then another statement, the
            // INSERT run again on the connection made anew, waits. The bound only ends a test
            // whose station never came.
            const auto bound = std::chrono::steady_clock::now() + 60s;
            while (!firstWait && std::chrono::steady_clock::now() < bound) {
                const auto found = testsupport::lockWaitIn(db_->name());
                if (found && found->waitedMicroseconds > 4'000'000) {
                    firstWait = found;
                }
            }
            relay_->dropConnections();
            while (firstWait && !secondWait && std::chrono::steady_clock::now() < bound) {
                const auto found = testsupport::lockWaitIn(db_->name());
                if (found && found->query != firstWait->query) {
                    secondWait = found;
                }
            }
            otherEnded = c.otherCommits ? other_->commit() : other_->rollback();
        });
        fillPerson(40, "Moja", "M40");
        const bool added = PERSON.add();
        const int code = rt::errorCode();
        const std::string reason = rt::fileError();
        otherStation.join();
        ASSERT_TRUE(firstWait.has_value());
        ASSERT_TRUE(secondWait.has_value());
        EXPECT_NE(secondWait->session, firstWait->session) << testsupport::described(secondWait);
        EXPECT_TRUE(otherEnded);
        // Made anew once, and the abandoned session is gone from the server.
        EXPECT_EQ(connection->generation(), generation + 1);
        EXPECT_EQ(seen("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID=" +
                       std::to_string(*abandoned)),
                  "0");
        const auto transactions = testsupport::serverTransactions();
        ASSERT_TRUE(transactions.has_value());
        EXPECT_TRUE(std::none_of(transactions->begin(), transactions->end(),
                                 [&](const auto& t) { return t.session == *abandoned; }));
        if (c.otherCommits) {
            EXPECT_FALSE(added);
            EXPECT_EQ(code, rt::error::CreatesDuplicateKey) << reason;
            EXPECT_EQ(personCount("id=40 AND name='Druga'"), "1");
        } else {
            EXPECT_TRUE(added) << code << " " << reason;
            EXPECT_EQ(personCount("id=40 AND name='Moja'"), "1");
        }
        EXPECT_EQ(personCount(), "1");
    }
}

// A change rolled back (the save met another station and runs again) leaves the driver's
// memory of the row as it was read: the next try finds the row and writes the typed values.
TEST_F(LostOutcomeTest, ARolledBackChangeIsTriedAgainAgainstTheRowAsRead) {
    fillPerson(50, "Prvi", "P");
    ASSERT_TRUE(PERSON.add()) << rt::fileError();
    ASSERT_TRUE(readPerson(50));
    PERSON->NAME = "Drugi";
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_TRUE(rt::data::logout(2s, {&PERSON})) << rt::fileError();
        EXPECT_TRUE(PERSON.put()) << rt::errorCode() << " " << rt::fileError();
        if (attempt == 1) {
            ASSERT_TRUE(rt::data::rollback());
            EXPECT_EQ(personCount("id=50 AND name='Prvi'"), "1");
        } else {
            ASSERT_TRUE(rt::data::commit()) << rt::fileError();
        }
    }
    EXPECT_EQ(personCount("id=50 AND name='Drugi'"), "1");
}

} // namespace
