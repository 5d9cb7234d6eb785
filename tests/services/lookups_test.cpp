// GET_ZUPANIJA, GET_AKCIJA and GET_DAVATELJ.

#include "database_fixture.h"
#include "runtime/core/error.h"
#include "services/donor_rules/lookups.h"

#include <gtest/gtest.h>

namespace {

using namespace services_test;

// Adds one row to each of three tables so every lookup in the first test has a match; 21, 5 and 7
// are the keys the tests look up.
class LookupsTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // When the base fixture has skipped the test, leave out the inserts.
        if (IsSkipped()) {
            return;
        }
        sql("insert into zupanije (sifrazupanije, naziv) values (21, 'Grad Zagreb')");
        sql("insert into akcije (id, opis) values (5, 'Proljetna akcija')");
        sql("insert into davatelji (id, prezime, ime) values (7, 'Horvat', 'Ana')");
    }
};

TEST_F(LookupsTest, AnExistingRowStandsInTheRecordBuffer) {
    std::string zupanija, akcija, davatelj;
    // run returns the message boxes shown during the body, so an empty list means no lookup
    // reported anything.
    const auto boxes = runner.run([&] {
        ZUPANIJE.open();
        AKCIJE.open();
        DAVATELJI.open();
        GET_ZUPANIJA(21);
        zupanija = ZUPANIJE->NAZIV.clipped();
        GET_AKCIJA(5);
        akcija = AKCIJE->OPIS.str();
        GET_DAVATELJ(7);
        davatelj = DAVATELJI->PREZIME.str() + " " + DAVATELJI->IME.str();
    });
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(zupanija, "Grad Zagreb");
    EXPECT_EQ(akcija, "Proljetna akcija");
    EXPECT_EQ(davatelj, "Horvat Ana");
}

// One missing-key case: the lookup to call, a number SetUp does not seed, and the exact box text
// expected.
struct MissingCase {
    const char* name;
    void (*lookup)(std::int32_t);
    std::int32_t number;
    const char* message; // UTF-8
};

class LookupMissingTest : public LookupsTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(LookupMissingTest, SaysSoAndLeavesTheErrorForTheCaller) {
    int code = 0;
    const auto boxes = runner.run([&] {
        ZUPANIJE.open();
        AKCIJE.open();
        DAVATELJI.open();
        GetParam().lookup(GetParam().number);
        // The error code is read inside the run right after the failed lookup, which leaves it set
        // for the caller.
        code = rt::errorCode();
    });
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(utf8(boxes[0].text), GetParam().message);
    EXPECT_EQ(boxes[0].caption, "");
    EXPECT_EQ(code, rt::error::RecordNotFound);
}

// Each instantiation is named by the case's name field.
INSTANTIATE_TEST_SUITE_P(
    Lookups, LookupMissingTest,
    ::testing::Values(MissingCase{"Zupanija", GET_ZUPANIJA, 3, "Županija pod šifrom 3 ne postoji"},
                      MissingCase{"Akcija", GET_AKCIJA, 44, "Akcija pod šifrom 44 ne postoji"},
                      MissingCase{"Davatelj", GET_DAVATELJ, 99999,
                                  "Davatelj sa šifrom 99999 ne postoji."}),
    [](const auto& info) { return std::string(info.param.name); });

// A miss still leaves the searched number in DAVATELJI's ID field.
TEST_F(LookupsTest, AMissingDonorLeavesItsNumberInTheKeyField) {
    std::int32_t id = 0;
    runner.run([&] {
        DAVATELJI.open();
        GET_DAVATELJ(99999);
        id = DAVATELJI->ID;
    });
    EXPECT_EQ(id, 99999);
}

} // namespace
