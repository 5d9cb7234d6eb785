// DODAJPRAZNIKE: the holidays of a year, once; what the users did to them stays, a deleted
// holiday returns, and a moved one is added again on its day.

#include "registers/holidays.h"
#include "tests/support/register_window_test.h"

namespace registerstest {
namespace {

class HolidaySeedTest : public RegisterWindowTest {
protected:
    void seed(int year) {
        DODAJPRAZNIKE(year);
        rt::data::TableBase::closeAllOnThisThread();
    }
    std::string count(int year) {
        return scalar("SELECT COUNT(*) FROM praznici WHERE godina = " + std::to_string(year));
    }
};

TEST_F(HolidaySeedTest, AYearGetsItsFourteenHolidaysOnceAndKeepsWhatUsersChanged) {
    seed(2030);
    EXPECT_EQ(count(2030), "14");
    seed(2030);
    EXPECT_EQ(count(2030), "14");
    sql("DELETE FROM praznici WHERE godina = 2030 AND naziv = 'Velika gospa'");
    sql("UPDATE praznici SET datum = datum - 2 WHERE godina = 2030 AND naziv = 'Uskrs'");
    sql("UPDATE praznici SET naziv = 'Nova godina 2030.' WHERE godina = 2030 AND "
        "naziv = 'Nova godina'");
    seed(2030);
    EXPECT_EQ(count(2030), "15");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM praznici WHERE godina = 2030 AND naziv = 'Uskrs'"), "2");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM praznici WHERE naziv = 'Velika gospa'"), "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM praznici WHERE naziv LIKE 'Nova godina%'"), "1");
}

TEST_F(HolidaySeedTest, CorpusChristiOnStatehoodDayGivesOneRowForTheDay) {
    seed(2024);
    EXPECT_EQ(count(2024), "13");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM praznici WHERE naziv = 'Tijelovo'"), "0");
}

} // namespace
} // namespace registerstest
