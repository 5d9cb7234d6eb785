// The serial numbers of a drive's SMS invitations: the next number after the highest, a
// number that another row carries replaced, two threads (two connections, as two
// workstations) adding rows to one drive at the same time never give one number twice, and a
// number that another server gave meanwhile gives way to the next.

#include "runtime/data/odbc/api.h"
#include "runtime/data/odbc/owner.h"
#include "services/donor_rules/invitation_rows.h"
#include "tests/services/database_fixture.h"
#include "tests/support/lock_waits.h"
#include "tests/support/patience.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace services_test;

class InvitationRowsTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        openAsAWindow(POZIV_AKCIJA);
    }

    void TearDown() override {
        if (POZIV_AKCIJA.used() > 0) {
            --POZIV_AKCIJA.used();
        }
        DatabaseTest::TearDown();
    }

    static bool add(std::uint32_t donor, std::int32_t rbr) {
        POZIV_AKCIJA.clear();
        POZIV_AKCIJA->ID_AKCIJE = 5;
        POZIV_AKCIJA->SIFRA = donor;
        POZIV_AKCIJA->RBR = rbr;
        POZIV_AKCIJA->POSLANO = "NE";
        return services::addInvitationRow();
    }
};

TEST_F(InvitationRowsTest, ARowTakesTheNextFreeNumberOfItsDrive) {
    sql("insert into poziv_akcija (rbr, sifra, id_akcije) values (57, 1, 5), (3, 2, 6)");
    EXPECT_EQ(services::highestInvitationNumber(5), 57);
    EXPECT_EQ(services::highestInvitationNumber(7), 0);
    struct Case {
        std::uint32_t donor;
        std::int32_t typed;
        std::int32_t given;
    };
    const Case cases[] = {{10, 0, 58}, {11, 57, 59}, {12, 100, 100}, {13, 3, 3}, {14, -1, 101}};
    for (const auto& c : cases) {
        ASSERT_TRUE(add(c.donor, c.typed)) << c.donor;
        EXPECT_EQ(POZIV_AKCIJA->RBR, c.given) << c.donor;
    }
    EXPECT_TRUE(services::invitationNumberTaken(5, 58, 0));
    EXPECT_FALSE(services::invitationNumberTaken(5, 60, 0));
    EXPECT_EQ(value("select count(distinct rbr) from poziv_akcija where id_akcije = 5"), "6");
}

TEST_F(InvitationRowsTest, ADonorInvitedTwiceIsRefusedWithTheDuplicateError) {
    ASSERT_TRUE(add(10, 0));
    EXPECT_FALSE(add(10, 0));
    EXPECT_EQ(rt::errorCode(), rt::error::CreatesDuplicateKey);
    EXPECT_EQ(value("select count(*) from poziv_akcija"), "1");
}

TEST_F(InvitationRowsTest, TwoWorkstationsAddingAtOnceNeverShareANumber) {
    constexpr int perThread = 40;
    const auto addMany = [](std::uint32_t firstDonor, int& added) {
        openAsAWindow(POZIV_AKCIJA);
        for (int i = 0; i < perThread; ++i) {
            added += add(firstDonor + static_cast<std::uint32_t>(i), 0) ? 1 : 0;
        }
        rt::data::TableBase::closeAllOnThisThread();
    };
    int first = 0;
    int second = 0;
    std::thread a(addMany, 1000, std::ref(first));
    std::thread b(addMany, 2000, std::ref(second));
    a.join();
    b.join();
    EXPECT_EQ(first, perThread);
    EXPECT_EQ(second, perThread);
    EXPECT_EQ(value("select count(*) from poziv_akcija where id_akcije = 5"), "80");
    EXPECT_EQ(value("select count(distinct rbr) from poziv_akcija where id_akcije = 5"), "80");
    EXPECT_EQ(value("select max(rbr) from poziv_akcija where id_akcije = 5"), "80");
}

// Another server of a cluster knows nothing of this one's lock of the drive, and its new row
// shows only when its transaction commits. Here the other server is a connection that takes
// no such lock and holds the gap of the drive's numbers from 2 up: the station finds 7 free
// and its add waits at the gap; the other then adds 7 itself and commits. The unique key of
// the drive and the number refuses the station's row, which takes 8.
TEST_F(InvitationRowsTest, ANumberThatAnotherServerGaveMeanwhileGivesWayToTheNext) {
    sql("insert into poziv_akcija (rbr, sifra, id_akcije) values (1, 1, 5)");
    const auto other = rt::data::odbc::Connection::connect(
        rt::data::odbcConnectionString(*rt::data::parseOdbcOwner(db->owner())));
    ASSERT_TRUE(other) << rt::fileError();
    ASSERT_TRUE(other->begin(std::chrono::seconds(60))) << rt::fileError();
    const std::string table = "`" + db->name() + "`.poziv_akcija";
    ASSERT_TRUE(
        other->execute("SELECT idp FROM " + table + " WHERE id_akcije = 5 AND rbr >= 2 FOR UPDATE"))
        << rt::fileError();
    bool added = false;
    std::int32_t given = 0;
    std::string error;
    std::thread station([&] {
        openAsAWindow(POZIV_AKCIJA);
        added = add(3, 7);
        given = POZIV_AKCIJA->RBR;
        error = rt::errorText() + " " + rt::fileError();
        rt::data::TableBase::closeAllOnThisThread();
    });
    // The barrier: the station's add waits for the gap that the other server holds.
    bool waits = false;
    const auto bound = std::chrono::steady_clock::now() + testsupport::patience;
    while (!waits && std::chrono::steady_clock::now() < bound) {
        waits = testsupport::lockWaitIn(db->name()).has_value();
    }
    EXPECT_TRUE(waits);
    EXPECT_TRUE(
        other->execute("INSERT INTO " + table + " (rbr, sifra, id_akcije) VALUES (7, 2, 5)"))
        << rt::fileError();
    EXPECT_TRUE(other->commit()) << rt::fileError();
    station.join();
    EXPECT_TRUE(added) << error;
    EXPECT_EQ(given, 8);
    EXPECT_EQ(value("select group_concat(concat(sifra, ':', rbr) order by sifra) from "
                    "poziv_akcija where id_akcije = 5"),
              "1:1,2:7,3:8");
}

// Whatever writes the rows, one number of a drive is never given twice; another drive may
// have it.
TEST_F(InvitationRowsTest, TheServerRefusesASecondRowUnderOneNumberOfADrive) {
    sql("insert into poziv_akcija (rbr, sifra, id_akcije) values (4, 1, 5), (4, 1, 6)");
    EXPECT_FALSE(db->execute("insert into `" + db->name() +
                             "`.poziv_akcija (rbr, sifra, id_akcije) values (4, 2, 5)"));
    EXPECT_EQ(value("select group_concat(concat(id_akcije, ':', rbr, ':', sifra) order by "
                    "id_akcije) from poziv_akcija"),
              "5:4:1,6:4:1");
}

// A row whose add the server ends as a deadlock (1213, as a cluster also refuses a commit that
// another node's took the place of) is added again, as every save is, and not refused. Here the
// other station's transaction has added many rows and the same donor's invitation to the drive:
// the station's add waits for that row, the other then reads every row for update, the
// station's new one among them, and the server ends the lighter of the two, the station's.
TEST_F(InvitationRowsTest, AnAddEndedAsADeadlockIsAddedAgain) {
    // The drive and the donor that the row names: the add run again reads them again.
    sql("insert into akcije (id, opis, datum) values (5, 'Akcija', 81517)");
    sql("insert into davatelji (id, prezime, ime) values (3, 'Horvat', 'Ana')");
    const auto other = rt::data::odbc::Connection::connect(
        rt::data::odbcConnectionString(*rt::data::parseOdbcOwner(db->owner())));
    ASSERT_TRUE(other) << rt::fileError();
    ASSERT_TRUE(other->begin(std::chrono::seconds(60))) << rt::fileError();
    const std::string table = "`" + db->name() + "`.poziv_akcija";
    ASSERT_TRUE(other->execute("INSERT INTO " + table +
                               " (rbr, sifra, id_akcije) SELECT seq, seq, 6 FROM seq_1_to_100"))
        << rt::fileError();
    ASSERT_TRUE(
        other->execute("INSERT INTO " + table + " (rbr, sifra, id_akcije) VALUES (1, 3, 5)"))
        << rt::fileError();
    bool added = false;
    std::string error;
    std::thread station([&] {
        openAsAWindow(POZIV_AKCIJA);
        added = add(3, 0);
        error = rt::errorText() + " " + rt::fileError();
        rt::data::TableBase::closeAllOnThisThread();
    });
    // The barrier: the station's add waits for the other's row of the same donor.
    bool waits = false;
    const auto bound = std::chrono::steady_clock::now() + testsupport::patience;
    while (!waits && std::chrono::steady_clock::now() < bound) {
        waits = testsupport::lockWaitIn(db->name()).has_value();
    }
    EXPECT_TRUE(waits);
    // Every row in the order of the table's own key, the station's new one among them.
    EXPECT_TRUE(other->execute("SELECT idp FROM " + table + " FORCE INDEX (KIDP) FOR UPDATE"))
        << rt::fileError();
    EXPECT_TRUE(other->rollback()) << rt::fileError();
    station.join();
    EXPECT_TRUE(added) << error;
    EXPECT_EQ(value("select group_concat(concat(id_akcije, ':', sifra)) from poziv_akcija"), "5:3");
}

} // namespace
