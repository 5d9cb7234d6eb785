// The moves of a merge run in one transaction: all of them, or none when one fails.

#include "registers/bound_statement.h"
#include "registers/merge.h"
#include "runtime/core/user_turn.h"
#include "runtime/data/connection_failure.h"
#include "tests/support/register_window_test.h"
#include "tests/support/relayed_server.h"

namespace registerstest {
namespace {

using rt::data::odbc::Parameter;

class MergeTest : public RegisterWindowTest {
protected:
    void SetUp() override {
        RegisterWindowTest::SetUp();
        if (!db) {
            return;
        }
        sql("INSERT INTO davatelji (id, prezime, ime, id_prebivalista, mjesto) VALUES "
            "(1, 'Horvat', 'Ana', 4, 'Stari'), (2, 'Kovač', 'Ivo', 4, 'Stari'), "
            "(3, 'Babić', 'Marko', 5, 'Drugi')");
        sql("INSERT INTO evidencija (id, id_davatelja, siframjesta, datum) VALUES "
            "(1, 1, 4, 80000), (2, 2, 4, 80000)");
        ASSERT_TRUE(EVIDENCIJA.open() && DAVATELJI.open()) << rt::errorText();
    }

    std::vector<registers::ReferenceMove> moves(std::string donorsColumn) {
        return {
            {&EVIDENCIJA,
             "UPDATE " + registers::sqlTableName(EVIDENCIJA) +
                 " SET siframjesta = ? WHERE siframjesta = ?",
             {Parameter::of(1), Parameter::of(4)},
             "siframjesta",
             4},
            {&DAVATELJI,
             "UPDATE " + registers::sqlTableName(DAVATELJI) + " SET " + donorsColumn +
                 " = ?, mjesto = ? WHERE id_prebivalista = ?",
             {Parameter::of(1), Parameter::of(std::string("Novi")), Parameter::of(4)},
             "id_prebivalista",
             4},
        };
    }

    // The tables, closed, reach the server through this owner from now on.
    static void openThrough(const std::string& owner) {
        rt::data::TableBase::closeAllOnThisThread();
        K_ODBC = owner;
        OTVORITABELE();
    }

    std::string places() {
        return scalar("SELECT CONCAT((SELECT GROUP_CONCAT(siframjesta ORDER BY id) FROM "
                      "evidencija), '/', (SELECT GROUP_CONCAT(CONCAT(id_prebivalista, ' ', "
                      "mjesto) ORDER BY id) FROM davatelji))");
    }
};

TEST_F(MergeTest, EveryMoveIsDoneAndCounted) {
    const auto outcome =
        registers::moveReferences({&EVIDENCIJA, &DAVATELJI}, moves("id_prebivalista"));
    EXPECT_TRUE(outcome.done) << outcome.failure.reason();
    EXPECT_EQ(outcome.moved, 4);
    EXPECT_EQ(places(), "1,1/1 Novi,1 Novi,5 Drugi");
}

TEST_F(MergeTest, AMoveThatFailsLeavesTheOnesBeforeItUndone) {
    const auto outcome = registers::moveReferences({&EVIDENCIJA, &DAVATELJI}, moves("nema_stupca"));
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.moved, 0);
    EXPECT_NE(outcome.failure.reason().find("nema_stupca"), std::string::npos)
        << outcome.failure.reason();
    EXPECT_EQ(places(), "4,4/4 Stari,4 Stari,5 Drugi");
}

// The row that takes the references is read again inside the merge's transaction: one that
// another workstation renumbered or deleted since it was chosen takes no reference; one that
// stands takes them all.
TEST_F(MergeTest, AMergeIntoARowThatIsGoneMovesNothingAndSaysWhy) {
    ASSERT_TRUE(NASELJA.open()) << rt::errorText();
    const registers::MergeTarget target{&NASELJA, "NAS:SIFRANASELJA", 1};
    const auto gone =
        registers::moveReferences({&EVIDENCIJA, &DAVATELJI}, moves("id_prebivalista"), target);
    EXPECT_FALSE(gone.done);
    EXPECT_EQ(rt::cp1250ToUtf8(gone.failure.sentence()),
              "Naselje sa šifrom 1 više ne postoji: druga radna stanica promijenila je šifru ili "
              "obrisala podatak; odaberite ponovno.");
    EXPECT_EQ(places(), "4,4/4 Stari,4 Stari,5 Drugi");

    sql("INSERT INTO naselja (sifranaselja, nazivnaselja) VALUES (1, 'Novi')");
    const auto done =
        registers::moveReferences({&EVIDENCIJA, &DAVATELJI}, moves("id_prebivalista"), target);
    EXPECT_TRUE(done.done) << done.failure.sentence();
    EXPECT_EQ(places(), "1,1/1 Novi,1 Novi,5 Drugi");
}

// A table opened while the server could not be reached joins the thread's one connection once
// the server is back, with the tables opened before: the merge's moves then run in their
// transaction, all or none.
TEST_F(MergeTest, AMergeAfterATableOpenedDuringAnOutageIsAllOrNothing) {
    testsupport::RelayedServer relayed;
    ASSERT_TRUE(relayed.ready()) << relayed.problem();
    openThrough(relayed.owner(db->name()));
    ASSERT_TRUE(EVIDENCIJA.open() && DAVATELJI.open()) << rt::fileError();
    relayed.relay().cut();
    EXPECT_FALSE(KATPRIZNANJA.open());
    relayed.relay().restore();
    rt::endUserTurn();
    ASSERT_TRUE(KATPRIZNANJA.open() && QXSELECT.open()) << rt::fileError();

    const auto failed = registers::moveReferences({&EVIDENCIJA, &DAVATELJI}, moves("nema_stupca"));
    EXPECT_FALSE(failed.done);
    EXPECT_EQ(places(), "4,4/4 Stari,4 Stari,5 Drugi");
    const auto done =
        registers::moveReferences({&EVIDENCIJA, &DAVATELJI}, moves("id_prebivalista"));
    EXPECT_TRUE(done.done) << done.failure.reason();
    EXPECT_EQ(places(), "1,1/1 Novi,1 Novi,5 Drugi");
    openThrough(db->owner());
}

// The reply to the merge's COMMIT is lost: the merge asks the server, on a new connection,
// whether it kept the moves (no row holds the second number any more) and is told done; the
// same loss on a connection whose moves the server did not keep is told not done.
TEST_F(MergeTest, AMergeWhoseCommitReplyWasLostFindsOutWhatTheServerKept) {
    testsupport::RelayedServer relayed;
    ASSERT_TRUE(relayed.ready()) << relayed.problem();
    openThrough(relayed.owner(db->name()));
    ASSERT_TRUE(EVIDENCIJA.open() && DAVATELJI.open()) << rt::fileError();

    relayed.relay().dropReplyTo("COMMIT");
    const auto done =
        registers::moveReferences({&EVIDENCIJA, &DAVATELJI}, moves("id_prebivalista"));
    EXPECT_TRUE(relayed.relay().replyDropped());
    EXPECT_TRUE(done.done) << done.failure.reason();
    EXPECT_EQ(done.moved, 4);
    EXPECT_EQ(places(), "1,1/1 Novi,1 Novi,5 Drugi");

    // The connection lost before the commit: the server dropped the moves, and says so.
    sql("UPDATE evidencija SET siframjesta = 4");
    sql("UPDATE davatelji SET id_prebivalista = 4 WHERE id < 3");
    relayed.relay().dropReplyTo("Novi");
    const auto lost =
        registers::moveReferences({&EVIDENCIJA, &DAVATELJI}, moves("id_prebivalista"));
    EXPECT_TRUE(relayed.relay().replyDropped());
    EXPECT_FALSE(lost.done);
    // Its window tells that the server could not be reached.
    EXPECT_TRUE(rt::data::connectionFailed(lost.failure.code, lost.failure.driverCode))
        << lost.failure.reason();
    EXPECT_EQ(places(), "4,4/4 Novi,4 Novi,5 Drugi");
    openThrough(db->owner());
}

} // namespace
} // namespace registerstest
