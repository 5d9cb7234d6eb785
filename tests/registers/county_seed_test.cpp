// DODAJZUPANIJE: the 21 counties at the first login, and nothing more at the next one; a
// county that exists keeps what the users made of it, a deleted one returns.

#include "registers/counties.h"
#include "tests/support/register_window_test.h"

namespace registerstest {
namespace {

class CountySeedTest : public RegisterWindowTest {
protected:
    void seed() {
        DODAJZUPANIJE();
        rt::data::TableBase::closeAllOnThisThread();
    }
    std::string name(int code) {
        return rt::cp1250ToUtf8(
            scalar("SELECT naziv FROM zupanije WHERE sifrazupanije = " + std::to_string(code)));
    }
};

TEST_F(CountySeedTest, TheFirstSeedCreatesTheTwentyOneCountiesAndTheSecondAddsNothing) {
    seed();
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', COUNT(*), MIN(sifrazupanije), MAX(sifrazupanije)) "
                     "FROM zupanije"),
              "21|1|21");
    EXPECT_EQ(name(1), "Zagrebačka");
    EXPECT_EQ(name(7), "Bjelovarko-bilogorska");
    EXPECT_EQ(name(20), "Međimurska");
    EXPECT_EQ(name(21), "Grad Zagreb");
    seed();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM zupanije"), "21");
}

TEST_F(CountySeedTest, ARenamedCountyKeepsItsNameAndADeletedOneReturns) {
    seed();
    sql("UPDATE zupanije SET naziv = 'Moja županija' WHERE sifrazupanije = 3");
    sql("DELETE FROM zupanije WHERE sifrazupanije = 17");
    seed();
    EXPECT_EQ(name(3), "Moja županija");
    EXPECT_EQ(name(17), "Splitsko-dalmatinska");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM zupanije"), "21");
}

} // namespace
} // namespace registerstest
