#include "runtime/core/transaction_guard.h"
#include "runtime/data/transaction.h"
#include "sql_fixture.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

class OdbcTransactionTest : public SqlTableTest {
protected:
    // Runs `work` on a thread of its own (with its own connection and record buffers).
    template <class Work>
    static void onOtherThread(Work work) {
        std::thread t([&] {
            work();
            rt::data::TableBase::closeAllOnThisThread();
        });
        t.join();
    }
};

TEST_F(OdbcTransactionTest, ARolledBackTransactionLeavesNothingWritten) {
    addPerson(1, "Ana", "A");
    {
        rt::data::Transaction t({&PERSON, &HOLDER});
        ASSERT_TRUE(t.started()) << rt::fileError();
        addPerson(2, "Iva", "B");
        PERSON.clear();
        PERSON->ID = 1;
        ASSERT_TRUE(PERSON.get(PE_PRIMARY));
        ASSERT_TRUE(PERSON.erase());
        EXPECT_EQ(PERSON.records(), 1);
        ASSERT_TRUE(t.rollback());
    }
    EXPECT_EQ(PERSON.records(), 1);
    PERSON.clear();
    PERSON->ID = 1;
    EXPECT_TRUE(PERSON.get(PE_PRIMARY));
    // Leaving the scope without a commit rolls back as well.
    {
        rt::data::Transaction t({&PERSON});
        ASSERT_TRUE(t.started());
        addPerson(3, "Eva", "C");
    }
    EXPECT_EQ(PERSON.records(), 1);
}

TEST_F(OdbcTransactionTest, ACommittedTransactionIsSeenByOtherConnections) {
    ASSERT_TRUE(rt::data::logout(std::chrono::seconds(2), {&PERSON}));
    addPerson(1, "Ana", "A");
    std::int64_t seenBefore = -1;
    onOtherThread([&] {
        ASSERT_TRUE(PERSON.open());
        seenBefore = PERSON.records();
    });
    EXPECT_EQ(seenBefore, 0);
    ASSERT_TRUE(rt::data::commit());
    std::int64_t seenAfter = -1;
    onOtherThread([&] {
        ASSERT_TRUE(PERSON.open());
        seenAfter = PERSON.records();
    });
    EXPECT_EQ(seenAfter, 1);
}

TEST_F(OdbcTransactionTest, ASecondTransactionOnTheThreadIsRefused) {
    ASSERT_TRUE(rt::data::logout(std::chrono::seconds(2), {&PERSON}));
    EXPECT_FALSE(rt::data::logout(std::chrono::seconds(2), {&HOLDER}));
    EXPECT_TRUE(rt::data::rollback());
    EXPECT_FALSE(rt::data::inTransaction());
}

// The thread's transaction is marked open from its start to its end, whichever way it ends, so
// that the window layer can refuse to ask a person anything meanwhile.
TEST_F(OdbcTransactionTest, TheThreadIsMarkedInATransactionUntilItEnds) {
    const auto marked = [] { return rt::transactionOpen() && rt::data::inTransaction(); };
    EXPECT_FALSE(marked());
    ASSERT_TRUE(rt::data::logout(std::chrono::seconds(2), {&PERSON}));
    EXPECT_TRUE(marked());
    EXPECT_FALSE(rt::data::logout(std::chrono::seconds(2), {&HOLDER}));
    EXPECT_TRUE(marked());
    ASSERT_TRUE(rt::data::commit());
    EXPECT_FALSE(rt::transactionOpen());
    {
        rt::data::Transaction t({&PERSON});
        ASSERT_TRUE(t.started());
        EXPECT_TRUE(marked());
        ASSERT_TRUE(t.rollback());
        EXPECT_FALSE(rt::transactionOpen());
    }
    {
        rt::data::Transaction t({&PERSON});
        EXPECT_TRUE(marked());
    }
    EXPECT_FALSE(rt::transactionOpen());
    // Another thread's transaction is that thread's.
    ASSERT_TRUE(rt::data::logout(std::chrono::seconds(2), {&PERSON}));
    bool openElsewhere = true;
    onOtherThread([&] { openElsewhere = rt::transactionOpen(); });
    EXPECT_FALSE(openElsewhere);
    ASSERT_TRUE(rt::data::rollback());
}

TEST_F(OdbcTransactionTest, TheWatchRefusesAWriteOverAnotherStationsChange) {
    addPerson(1, "Ana", "A", 100);
    PERSON.clear();
    PERSON->ID = 1;
    PERSON.watch();
    ASSERT_TRUE(PERSON.get(PE_PRIMARY));

    onOtherThread([] {
        ASSERT_TRUE(PERSON.open());
        PERSON.clear();
        PERSON->ID = 1;
        ASSERT_TRUE(PERSON.get(PE_PRIMARY));
        PERSON->NAME = "ANA"; // a change of case only is a change
        ASSERT_TRUE(PERSON.put()) << rt::fileError();
    });

    PERSON->BORN = 200;
    EXPECT_FALSE(PERSON.put());
    EXPECT_EQ(rt::errorCode(), rt::error::RecordChangedByAnotherStation);
    EXPECT_FALSE(PERSON.erase());
    EXPECT_EQ(rt::errorCode(), rt::error::RecordChangedByAnotherStation);

    // Read again, the write goes through and keeps the other station's change.
    const auto position = PERSON.position();
    ASSERT_TRUE(PERSON.reget(position));
    EXPECT_EQ(PERSON->NAME.view(), "ANA");
    PERSON->BORN = 200;
    EXPECT_TRUE(PERSON.put()) << rt::fileError();
    // Writing the same values again is no change by anyone.
    EXPECT_TRUE(PERSON.put()) << rt::fileError();
}

TEST_F(OdbcTransactionTest, AWriteOverARowDeletedElsewhereIsRefused) {
    addPerson(1, "Ana", "A");
    PERSON.clear();
    PERSON->ID = 1;
    ASSERT_TRUE(PERSON.get(PE_PRIMARY));
    onOtherThread([] {
        ASSERT_TRUE(PERSON.open());
        PERSON.clear();
        PERSON->ID = 1;
        ASSERT_TRUE(PERSON.get(PE_PRIMARY));
        ASSERT_TRUE(PERSON.erase());
    });
    EXPECT_FALSE(PERSON.put());
    EXPECT_EQ(rt::errorCode(), rt::error::RecordChangedByAnotherStation);
}

TEST_F(OdbcTransactionTest, ALockHeldElsewhereEndsTheWaitWithAnError) {
    addPerson(1, "Ana", "A");
    ASSERT_TRUE(rt::data::logout(std::chrono::seconds(1), {&PERSON}));
    PERSON.clear();
    PERSON->ID = 1;
    ASSERT_TRUE(PERSON.get(PE_PRIMARY));
    PERSON->BORN = 5;
    ASSERT_TRUE(PERSON.put()); // holds the row lock until the end of the transaction

    int code = 0;
    std::string serverCode;
    onOtherThread([&] {
        ASSERT_TRUE(PERSON.open());
        ASSERT_TRUE(rt::data::logout(std::chrono::seconds(1), {&PERSON}));
        PERSON.clear();
        PERSON->ID = 1;
        ASSERT_TRUE(PERSON.get(PE_PRIMARY));
        PERSON->BORN = 6;
        EXPECT_FALSE(PERSON.put());
        code = rt::errorCode();
        serverCode = rt::fileErrorCode();
        rt::data::rollback();
    });
    EXPECT_EQ(code, rt::error::FileSystemError);
    EXPECT_EQ(serverCode, "1205"); // lock wait timeout
    ASSERT_TRUE(rt::data::commit());
}

} // namespace

namespace {

class LostConnectionTest : public SqlTableTest {
protected:
    // What a restart of the server does to this thread's connection.
    void killThisThreadsConnection() {
        ASSERT_TRUE(HOLDER.sql("select connection_id()"));
        ASSERT_TRUE(HOLDER.next());
        const std::string id = HOLDER->C1.str();
        ASSERT_TRUE(db_->execute("KILL CONNECTION " + id)) << rt::fileError();
    }
};

TEST_F(LostConnectionTest, TheNextStatementOutsideATransactionConnectsAnew) {
    addPerson(1, "Ana", "A");
    addPerson(2, "Ivo", "I");
    // A prepared keyed read, a statement text, a count and a write, each after a loss.
    killThisThreadsConnection();
    PERSON.clear();
    PERSON->ID = 2;
    ASSERT_TRUE(PERSON.get(PE_PRIMARY)) << rt::fileErrorCode() << " " << rt::fileError();
    EXPECT_EQ(PERSON->NAME.view(), "Ivo");
    killThisThreadsConnection();
    ASSERT_TRUE(HOLDER.sql("select count(*) from person"))
        << rt::fileErrorCode() << " " << rt::fileError();
    ASSERT_TRUE(HOLDER.next());
    EXPECT_EQ(HOLDER->C1.view(), "2");
    killThisThreadsConnection();
    EXPECT_EQ(PERSON.records(), 2) << rt::fileError();
    killThisThreadsConnection();
    addPerson(3, "Eva", "E");
    EXPECT_EQ(PERSON.records(), 3);
}

TEST_F(LostConnectionTest, InsideATransactionTheLossIsReportedRolledBackAndARetryWorks) {
    addPerson(1, "Ana", "A");
    ASSERT_TRUE(rt::data::logout(std::chrono::seconds(2), {&PERSON, &HOLDER}));
    killThisThreadsConnection();
    PERSON.clear();
    PERSON->ID = 2;
    PERSON->NAME = "Ivo";
    EXPECT_FALSE(PERSON.add());
    EXPECT_EQ(rt::errorCode(), rt::error::FileSystemError);
    EXPECT_NE(rt::fileError(), "");
    EXPECT_TRUE(rt::data::rollback()) << rt::fileError();
    EXPECT_FALSE(rt::data::inTransaction());
    // The user's second try, in a transaction of its own.
    ASSERT_TRUE(rt::data::logout(std::chrono::seconds(2), {&PERSON}));
    addPerson(2, "Ivo", "I");
    ASSERT_TRUE(rt::data::commit()) << rt::fileError();
    EXPECT_EQ(PERSON.records(), 2);
}

} // namespace
