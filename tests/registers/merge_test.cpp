// The moves of a merge run in one transaction: all of them, or none when one fails.

#include "registers/bound_statement.h"
#include "registers/merge.h"
#include "tests/support/register_window_test.h"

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
             {Parameter::of(1), Parameter::of(4)}},
            {&DAVATELJI,
             "UPDATE " + registers::sqlTableName(DAVATELJI) + " SET " + donorsColumn +
                 " = ?, mjesto = ? WHERE id_prebivalista = ?",
             {Parameter::of(1), Parameter::of(std::string("Novi")), Parameter::of(4)}},
        };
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
    EXPECT_TRUE(outcome.done) << outcome.failure;
    EXPECT_EQ(outcome.moved, 4);
    EXPECT_EQ(places(), "1,1/1 Novi,1 Novi,5 Drugi");
}

TEST_F(MergeTest, AMoveThatFailsLeavesTheOnesBeforeItUndone) {
    const auto outcome = registers::moveReferences({&EVIDENCIJA, &DAVATELJI}, moves("nema_stupca"));
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.moved, 0);
    EXPECT_NE(outcome.failure.find("nema_stupca"), std::string::npos) << outcome.failure;
    EXPECT_EQ(places(), "4,4/4 Stari,4 Stari,5 Drugi");
}

} // namespace
} // namespace registerstest
