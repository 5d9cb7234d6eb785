// The merge of two drives whose commit reply is lost on the way back: the merge asks the server,
// on a connection made anew, whether it kept the moves, and tells what it finds; a merge into a
// drive that is gone moves nothing.

#include "donations/drive_merge.h"
#include "runtime/core/cp1250.h"
#include "tests/support/register_window_test.h"
#include "tests/support/relayed_server.h"

#include <string>

namespace {

using registerstest::RegisterWindowTest;

class DriveMergeTest : public RegisterWindowTest {
protected:
    void SetUp() override {
        RegisterWindowTest::SetUp();
        if (!db) {
            return;
        }
        sql("INSERT INTO akcije (id, opis, datum) VALUES (1, 'Prva', 81527), (2, 'Druga', 81528)");
        // Donor 1 is at both drives: his donation at the second stays there.
        sql("INSERT INTO evidencija (id, id_davatelja, id_akcije, datum) VALUES "
            "(1, 1, 1, 81527), (2, 1, 2, 81527), (3, 2, 2, 81527), (4, 3, 2, 81527)");
        ASSERT_TRUE(relayed.ready()) << relayed.problem();
        direct = db->owner();
        openThrough(relayed.owner(db->name()));
        ASSERT_TRUE(EVIDENCIJA.open() && QXSELECT.open()) << rt::fileError();
    }

    void TearDown() override {
        if (db) {
            openThrough(direct);
            RegisterWindowTest::TearDown();
        }
    }

    // The tables, closed, reach the server through this owner from now on.
    static void openThrough(const std::string& owner) {
        rt::data::TableBase::closeAllOnThisThread();
        K_ODBC = owner;
        OTVORITABELE();
    }

    std::string drives() {
        return db
            ->rows("SELECT GROUP_CONCAT(CONCAT(id, ':', id_akcije) ORDER BY id) FROM `" +
                   db->name() + "`.evidencija")
            .at(0)
            .at(0);
    }

    testsupport::RelayedServer relayed;
    std::string direct; // the owner of the tables on the test's own road to the server
};

TEST_F(DriveMergeTest, AMergeWhoseCommitReplyWasLostIsToldDoneWhenTheServerKeptIt) {
    relayed.relay().dropReplyTo("COMMIT");
    const auto outcome = donations::mergeDrives(1, 2);
    EXPECT_TRUE(relayed.relay().replyDropped());
    EXPECT_EQ(outcome.result, donations::DriveMergeOutcome::Result::Done) << outcome.error;
    EXPECT_EQ(outcome.moved, 2);
    EXPECT_EQ(drives(), "1:1,2:2,3:1,4:1");
}

// A merge into a drive number that names no drive any more (another workstation renumbered or
// deleted it, also between a merge's attempts) moves nothing and says why.
TEST_F(DriveMergeTest, AMergeIntoADriveThatIsGoneMovesNothing) {
    sql("DELETE FROM akcije WHERE id = 1");
    const auto outcome = donations::mergeDrives(1, 2);
    EXPECT_EQ(outcome.result, donations::DriveMergeOutcome::Result::Failed);
    EXPECT_EQ(rt::cp1250ToUtf8(donations::mergeReport(outcome)),
              "Spajanje nije izvršeno, ništa nije premješteno.|Akcija sa šifrom 1 više ne postoji: "
              "druga radna stanica promijenila je šifru ili obrisala podatak; odaberite ponovno.");
    EXPECT_EQ(drives(), "1:1,2:2,3:2,4:2");
}

} // namespace
