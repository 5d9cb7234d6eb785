// The merge of a donor entered twice (SPOJIDAVATELJE), which the donor register declares but
// does not offer: counters, donations and due and received awards go to the donor that stays,
// a second merge of the same pair adds nothing, and a merge that the server refuses half-way
// is shown with the server's text and leaves every row as it was.

#include "registers/donor_merge.h"
#include "tests/support/register_window_test.h"

namespace registerstest {
namespace {

class DonorMergeTest : public RegisterWindowTest {
protected:
    void SetUp() override {
        RegisterWindowTest::SetUp();
        if (!db) {
            return;
        }
        sql("INSERT INTO davatelji (id, prezime, ime, spol, brojdarivanjado, brojdavanja) "
            "VALUES (1, 'Horvat', 'Ana', 'Z', 10, 2), (2, 'Horvat', 'Anna', 'Z', 5, 3), "
            "(3, 'Kovač', 'Iva', 'Z', 1, 1)");
        sql("INSERT INTO evidencija (id, id_davatelja, id_akcije, datum) VALUES "
            "(1, 2, 1, 79000), (2, 2, 2, 79100), (3, 1, 3, 79200), (4, 3, 4, 79300)");
        sql("INSERT INTO evidencijapriznanja (id, id_davatelja, kategorija, primiopriznanje, "
            "datumprimitka) VALUES (1, 1, 12, 'XX', 0), (2, 1, 13, 'XX', 0), "
            "(3, 2, 12, 'DA', 79500), (4, 2, 13, 'NE', 0), (5, 2, 14, 'DA', 79600)");
    }

    // The merge on a thread of its own, as the register's thread runs it; its message answered.
    bool merge(std::int32_t first, std::int32_t second, std::string_view told) {
        std::atomic<int> merged{-1};
        start([&merged, first, second] {
            const bool opened = DAVATELJI.open() && EVIDENCIJA.open() &&
                                EVIDENCIJAPRIZNANJA.open() && QXSELECT.open();
            merged = opened && registers::SPOJIDAVATELJE(first, second) ? 1 : 0;
            rt::data::TableBase::closeAllOnThisThread();
        });
        EXPECT_TRUE(message(told)) << ui->describe();
        answer("OK");
        EXPECT_TRUE(rt::waitUntilAllEnded(testsupport::patience));
        return merged == 1;
    }

    std::vector<std::vector<std::string>> rowsOf(const std::string& query) {
        return db->rows(cp(query));
    }

    std::string table(std::string_view name) { return "`" + db->name() + "`." + std::string(name); }
};

using Rows = std::vector<std::vector<std::string>>;

TEST_F(DonorMergeTest, TheSecondDonorsCountsDonationsAndAwardsGoToTheFirst) {
    const Rows donors{{"1", "0", "20"}, {"2", "0", "0"}, {"3", "1", "1"}};
    const Rows donations{{"1", "1"}, {"2", "1"}, {"3", "1"}, {"4", "3"}};
    const Rows awards{{"1", "12", "DA", "79500"},
                      {"1", "13", "NE", "0"},
                      {"2", "12", "DA", "79500"},
                      {"2", "13", "NE", "0"},
                      {"2", "14", "DA", "79600"}};
    // Once, and again: the second merge finds nothing more to move.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(merge(1, 2, "Evidencija ažurirana!"));
        EXPECT_EQ(rowsOf("SELECT id, brojdarivanjado, brojdavanja FROM " + table("davatelji") +
                         " ORDER BY id"),
                  donors);
        EXPECT_EQ(rowsOf("SELECT id, id_davatelja FROM " + table("evidencija") + " ORDER BY id"),
                  donations);
        EXPECT_EQ(rowsOf("SELECT id_davatelja, kategorija, primiopriznanje, datumprimitka FROM " +
                         table("evidencijapriznanja") + " ORDER BY id"),
                  awards);
    }
}

TEST_F(DonorMergeTest, AMergeThatFailsHalfWayIsShownAndLeavesEveryRowAsItWas) {
    sql("CREATE TRIGGER " + table("no_moves") + " BEFORE UPDATE ON " + table("evidencija") +
        " FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no moves today'");
    EXPECT_FALSE(merge(1, 3, "no moves today"));
    EXPECT_EQ(rowsOf("SELECT id, brojdarivanjado, brojdavanja FROM " + table("davatelji") +
                     " ORDER BY id"),
              (Rows{{"1", "10", "2"}, {"2", "5", "3"}, {"3", "1", "1"}}));
    EXPECT_EQ(rowsOf("SELECT id_davatelja FROM " + table("evidencija") + " WHERE id = 4"),
              Rows{{"3"}});
}

} // namespace
} // namespace registerstest
