// The serial numbers of a drive's SMS invitations: the next number after the highest, a
// number that another row carries replaced, and two threads (two connections, as two
// workstations) adding rows to one drive at the same time never give one number twice.

#include "services/donor_rules/invitation_rows.h"
#include "tests/services/database_fixture.h"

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

} // namespace
