// The number a new row takes from the numbering service when its caller proposes one: a free
// number is used, below the highest too; a taken one gives way to the number after the
// highest; among the rows of one drive, a number of another drive is free.

#include "services/donor_rules/row_numbers.h"
#include "tests/services/database_fixture.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>
#include <string>

namespace {

using namespace services_test;

class RowNumbersTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        openAsAWindow(AKCIJE);
        openAsAWindow(POZIV_AKCIJA);
    }

    void TearDown() override {
        for (rt::data::TableBase* table :
             std::initializer_list<rt::data::TableBase*>{&AKCIJE, &POZIV_AKCIJA}) {
            if (table->used() > 0) {
                --table->used();
            }
        }
        DatabaseTest::TearDown();
    }
};

struct Proposal {
    const char* name;
    std::optional<std::int64_t> proposed;
    std::int64_t taken;
};

// Rows 2 and 5 stored.
const Proposal proposals[] = {
    {"none", std::nullopt, 6},
    {"zero", 0, 6},
    {"free, lower than the highest", 3, 3},
    {"free, higher than the highest", 9, 9},
    {"taken, the highest", 5, 6},
    {"taken, lower than the highest", 2, 6},
};

TEST_F(RowNumbersTest, AProposedNumberIsUsedWhenFreeElseTheOneAfterTheHighest) {
    for (const Proposal& p : proposals) {
        SCOPED_TRACE(p.name);
        sql("delete from akcije");
        sql("insert into akcije (id, opis, datum) values (2, 'Druga', 2), (5, 'Peta', 5)");
        AKCIJE.clear();
        AKCIJE->OPIS = "Nova";
        AKCIJE->DATUM = 100;
        services::RowNumbers numbers(AKCIJE, "AKC:ID");
        ASSERT_TRUE(numbers.add(p.proposed)) << rt::errorText();
        EXPECT_EQ(numbers.number(), p.taken);
        EXPECT_EQ(value("select opis from akcije where id = " + std::to_string(p.taken)), "Nova");
        EXPECT_EQ(value("select count(*) from akcije"), "3");
    }
}

// The rows of drive 5 hold 2 and 5; drive 6 holds 3 and 9, which are free in drive 5.
TEST_F(RowNumbersTest, AProposedNumberIsFreeWhenOnlyAnotherDrivesRowHoldsIt) {
    const Proposal amongDrive[] = {
        {"another drive's number, lower", 3, 3},
        {"another drive's number, higher", 9, 9},
        {"taken in the drive", 2, 6},
    };
    for (const Proposal& p : amongDrive) {
        SCOPED_TRACE(p.name);
        sql("delete from poziv_akcija");
        sql("insert into poziv_akcija (rbr, sifra, id_akcije) values (2, 1, 5), (5, 2, 5), "
            "(3, 3, 6), (9, 4, 6)");
        POZIV_AKCIJA.clear();
        POZIV_AKCIJA->ID_AKCIJE = 5;
        POZIV_AKCIJA->SIFRA = 10;
        services::RowNumbers numbers(POZIV_AKCIJA, "POZ:RBR", {"POZ:ID_AKCIJE"});
        ASSERT_TRUE(numbers.add(p.proposed)) << rt::errorText();
        EXPECT_EQ(numbers.number(), p.taken);
        EXPECT_EQ(value("select sifra from poziv_akcija where id_akcije = 5 and rbr = " +
                        std::to_string(p.taken)),
                  "10");
    }
}

} // namespace
