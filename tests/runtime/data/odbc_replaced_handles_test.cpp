// A station whose connection is made anew many times (a session the server ended is made anew)
// keeps no more of the old connections than it has statements not used since, nor does one that
// meets many deadlocks (on a single server each rolls back on its own session, which is kept); and
// a statement whose preparing failed on the connection made anew is prepared again at its next use.
#include "runtime/data/odbc/api.h"
#include "runtime/data/odbc/owner.h"
#include "runtime/data/odbc/table_driver.h"
#include "runtime/data/transaction.h"
#include "sql_fixture.h"
#include "tests/support/lock_waits.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The descriptors the process has open: each connection to the server holds its socket.
std::size_t openDescriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

rt::data::odbc::Connection& connectionOf(const rt::data::TableBase& table) {
    const auto* driver = dynamic_cast<const rt::data::odbc::TableDriver*>(table.driver());
    EXPECT_NE(driver, nullptr);
    return *driver->connection();
}

class ReplacedHandlesTest : public SqlTableTest {
protected:
    void SetUp() override {
        SqlTableTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        addPerson(1, "Ana", "A");
        addPerson(2, "Iva", "B");
        ASSERT_TRUE(db_->execute("INSERT INTO " + table("person") +
                                 " (id, name, code) SELECT seq, CONCAT('P', seq), seq "
                                 "FROM " +
                                 table("seq_100_to_160")));
    }

    void TearDown() override {
        rt::data::rollback();
        SqlTableTest::TearDown();
    }

    std::string table(const std::string& name) const { return "`" + db_->name() + "`." + name; }

    // The station changes person 1 and then person 2 in one transaction and commits.
    static bool changeBoth(const std::string& name) {
        if (!rt::data::logout(10s, {&PERSON})) {
            return false;
        }
        for (const std::int32_t id : {1, 2}) {
            PERSON.clear();
            PERSON->ID = id;
            if (!PERSON.get(PE_PRIMARY)) {
                rt::data::rollback();
                return false;
            }
            PERSON->NAME = name;
            if (!PERSON.put()) {
                rt::data::rollback();
                return false;
            }
        }
        return rt::data::commit();
    }

public:
    // A deadlock the station loses: another station, on a thread and a connection of its own,
    // holds person 2 and sixty rows more (the heavier); once the server shows the station
    // waiting for person 2, the other asks for person 1, which the station holds. The station
    // rolls back, on its own session (a single server).
    void deadlock() {
        std::promise<bool> holding;
        bool otherWrote = false;
        bool otherCommitted = false;
        std::thread otherStation([&] {
            const auto other = rt::data::odbc::Connection::connect(
                rt::data::odbcConnectionString(*rt::data::parseOdbcOwner(db_->owner())));
            const bool holds = other && other->begin(60s) &&
                               other->execute("UPDATE " + table("person") +
                                              " SET visits = visits + 1 WHERE id = 2 OR id >= 100");
            holding.set_value(holds);
            if (!holds) {
                return;
            }
            while (!testsupport::lockWaitIn(db_->name())) {
            }
            otherWrote = other->execute("UPDATE " + table("person") +
                                        " SET visits = visits + 1 WHERE id = 1");
            otherCommitted = other->commit();
        });
        const bool otherHolds = holding.get_future().get();
        const bool changed = otherHolds && changeBoth("Deadlock");
        otherStation.join();
        EXPECT_TRUE(otherHolds) << rt::fileError();
        EXPECT_FALSE(changed);
        EXPECT_TRUE(otherWrote);
        EXPECT_TRUE(otherCommitted);
    }

    // The server ends the station's session (as a server that restarts does).
    void killedSession() {
        const auto id = connectionOf(PERSON).sessionId();
        ASSERT_TRUE(id);
        ASSERT_TRUE(db_->execute("KILL CONNECTION " + std::to_string(*id)));
    }
};

struct MadeAnew {
    const char* name;
    void (ReplacedHandlesTest::*end)();
    bool makesAnew; // the connection is made anew after it
};

class ManyTimesMadeAnewTest : public ReplacedHandlesTest,
                              public ::testing::WithParamInterface<MadeAnew> {};

TEST_P(ManyTimesMadeAnewTest, KeepsNoMoreOldConnectionsOrSocketsThanAtFirst) {
    constexpr int rounds = 12;
    constexpr int settled = 3; // rounds after which every statement of a round has been made
    rt::data::odbc::Connection& station = connectionOf(PERSON);
    const std::uint64_t generationBefore = station.generation();
    std::size_t descriptorsSettled = 0;
    std::size_t replacedSettled = 0;
    for (int round = 1; round <= rounds; ++round) {
        (this->*GetParam().end)();
        // The next action makes the connection anew and is saved on it.
        ASSERT_TRUE(changeBoth("Round " + std::to_string(round)))
            << round << ": " << rt::fileError();
        if (round == settled) {
            descriptorsSettled = openDescriptors();
            replacedSettled = station.replacedHandles();
        }
    }
    EXPECT_EQ(station.generation(), generationBefore + (GetParam().makesAnew ? rounds : 0));
    EXPECT_LE(openDescriptors(), descriptorsSettled);
    EXPECT_LE(station.replacedHandles(), replacedSettled);
    // At most the statements not used since the last round hold an old connection.
    EXPECT_LE(station.replacedHandles(), 2U);
    const auto rows = db_->rows("SELECT name FROM " + table("person") + " WHERE id IN (1, 2)");
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0][0], "Round " + std::to_string(rounds));
    EXPECT_EQ(rows[1][0], "Round " + std::to_string(rounds));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ManyTimesMadeAnewTest,
    ::testing::Values(MadeAnew{"Deadlock", &ReplacedHandlesTest::deadlock, false},
                      MadeAnew{"KilledSession", &ReplacedHandlesTest::killedSession, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A statement of the station that runs again on the connection made anew is prepared there
// again; that preparing fails (its table is gone for a moment: another station renamed it).
// Once the table is back, the same statement runs, prepared anew, on the same connection.
struct FailedPrepare {
    const char* name;
    const char* table; // renamed away while the station's statement is prepared again
    // The station's action: one statement of `table` run, outside or inside a transaction.
    std::function<bool()> act;
};

bool readPerson() {
    PERSON.clear();
    PERSON->ID = 1;
    return PERSON.get(PE_PRIMARY);
}

bool addHolderInTransaction() {
    if (!rt::data::logout(10s, {&PERSON, &HOLDER})) {
        return false;
    }
    HOLDER.clear();
    HOLDER->C1 = "row";
    if (!readPerson() || !HOLDER.add()) {
        rt::data::rollback();
        return false;
    }
    return rt::data::commit();
}

class FailedPrepareTest : public ReplacedHandlesTest,
                          public ::testing::WithParamInterface<FailedPrepare> {};

TEST_P(FailedPrepareTest, TheStatementIsPreparedAgainAtItsNextUse) {
    ASSERT_TRUE(GetParam().act()) << rt::fileError();
    killedSession();
    const std::string present = table(GetParam().table);
    const std::string away = table(std::string(GetParam().table) + "_away");
    ASSERT_TRUE(db_->execute("RENAME TABLE " + present + " TO " + away));
    EXPECT_FALSE(GetParam().act());
    EXPECT_EQ(rt::fileErrorCode(), "1146") << rt::fileError();
    const std::uint64_t generation = connectionOf(PERSON).generation();
    ASSERT_TRUE(db_->execute("RENAME TABLE " + away + " TO " + present));
    EXPECT_TRUE(GetParam().act()) << rt::fileError();
    EXPECT_TRUE(GetParam().act()) << rt::fileError();
    EXPECT_EQ(connectionOf(PERSON).generation(), generation) << "made anew again";
    EXPECT_EQ(PERSON->NAME.view(), "Ana");
}

INSTANTIATE_TEST_SUITE_P(
    Statements, FailedPrepareTest,
    ::testing::Values(FailedPrepare{"ReadOutsideATransaction", "person", readPerson},
                      FailedPrepare{"WriteInsideATransaction", "holder", addHolderInTransaction}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
