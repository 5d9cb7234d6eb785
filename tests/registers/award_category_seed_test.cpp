// DODAJKATEGORIJEPRIZNANJA: the standard categories come back at every login, and a category
// that exists keeps what the users made of it.

#include "registers/award_categories.h"
#include "tests/support/register_window_test.h"

namespace registerstest {
namespace {

// Fixture for the seed routine on a fresh database; each test calls seed() once or twice to see
// what a first and a repeated login leave in katpriznanja.
class AwardCategorySeedTest : public RegisterWindowTest {
protected:
    // Seeds as the login does, then closes this thread's tables before the test reads the rows
    // with SQL.
    void seed() {
        DODAJKATEGORIJEPRIZNANJA();
        rt::data::TableBase::closeAllOnThisThread();
    }
    // The '||' in expected rows is the empty napomena between max and opis; the text comes back as
    // UTF-8 so Croatian letters match the literals.
    std::string row(int id) {
        return rt::cp1250ToUtf8(
            scalar("SELECT CONCAT_WS('|', id, spol, min, katod, katdo, max, napomena, opis) "
                   "FROM katpriznanja WHERE id = " +
                   std::to_string(id)));
    }
};

TEST_F(AwardCategorySeedTest, TheFirstSeedCreatesTheTwentyThreeCategories) {
    seed();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM katpriznanja"), "23");
    struct Expected {
        int id;
        std::string row;
    };
    // A sample of each sex's bands: katdo ends one below the next band's min, e.g. M 50 to 74,
    // then 75.
    const Expected expected[] = {
        {1, "1|M|1|1|9|0||značka s oznakom broja davanja krvi"},
        {6, "6|M|50|50|74|0||mali srebrni znak priznanja za VUZ"},
        {7, "7|M|75|75|99|0||veliki srebrni znak priznanja za VUZ"},
        {8, "8|M|100|100|124|0||zlatni znak priznanja za VUZ"},
        {11, "11|M|200|200|299|0||zahvalnica VUZ za izvanredan uspjeh"},
        {12, "12|Z|1|1|4|0||značka s oznakom broja davanja krvi"},
        {17, "17|Z|35|35|54|0||mali srebrni znak priznanja za VUZ"},
        {18, "18|Z|55|55|74|0||veliki srebrni znak priznanja za VUZ"},
        {19, "19|Z|75|75|99|0||zlatni znak priznanja za VUZ"},
        {23, "23|Z|200|200|299|0||zahvalnica VUZ za izvanredan uspjeh"},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(row(e.id), e.row);
    }
    // Every row, sampled or not, has katod equal to min and max 0.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM katpriznanja WHERE katod <> min OR max <> 0"), "0");
}

TEST_F(AwardCategorySeedTest, AChangedCategoryKeepsItsValuesAndADeletedOneReturns) {
    seed();
    // Row 2 is edited and row 6 deleted; the second seed restores row 6 and leaves row 2's
    // description.
    sql("UPDATE katpriznanja SET opis = 'moja značka' WHERE id = 2");
    sql("DELETE FROM katpriznanja WHERE id = 6");
    seed();
    EXPECT_EQ(row(2), "2|M|10|10|19|0||moja značka");
    EXPECT_EQ(row(6), "6|M|50|50|74|0||mali srebrni znak priznanja za VUZ");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM katpriznanja"), "23");
}

TEST_F(AwardCategorySeedTest, ACategoryThatTookTheSexAndCountOfAStandardOneIsLeftAlone) {
    seed();
    // Row 24 takes (M, 50), standard row 6's sex and count, after row 6 moved to 60; the second
    // seed neither re-adds nor resets either.
    sql("UPDATE katpriznanja SET min = 60 WHERE id = 6");
    sql("INSERT INTO katpriznanja (id, opis, spol, min, max, napomena, katod, katdo) "
        "VALUES (24, 'nova', 'M', 50, 0, '', 50, 59)");
    seed();
    EXPECT_EQ(row(6), "6|M|60|50|74|0||mali srebrni znak priznanja za VUZ");
    EXPECT_EQ(row(24), "24|M|50|50|59|0||nova");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM katpriznanja"), "24");
}

} // namespace
} // namespace registerstest
