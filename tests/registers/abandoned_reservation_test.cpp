// A new municipality's row is reserved when its form opens (a row blank but for its number) by
// one station, while another station lists the municipalities: the row stays while the station
// that reserved it lives (its clerk is filling it), and once that station is gone (its program
// ended or its road to the server was cut) the other station's list removes the blank row. The
// stations are two threads of the test, each with its own connection, and the test's own
// connection is a third.

#include "pattern/requests.h"
#include "registers/counties.h"
#include "tests/support/register_window_test.h"

#include <string>
#include <vector>

namespace registerstest {
namespace {

class AbandonedReservationTest : public RegisterWindowTest {
protected:
    // The municipalities another station's list shows when it opens, by their numbers; the
    // list is closed again.
    std::vector<std::string> listedByAnotherStation() {
        start(OPCINE_BROWSE);
        const auto list = window("Pregled Općina");
        const auto numbers = firstCells(list);
        ui->close(list);
        idle();
        EXPECT_FALSE(isOpen("Pregled Općina"));
        return numbers;
    }

    // The mark of the session that reserved municipality `number`.
    std::string markOfReservation(int number) {
        return scalar("SELECT oznaka FROM rezervirani_redovi WHERE tablica = 'opcine' AND broj = " +
                      std::to_string(number));
    }

    // Ends the session that holds the mark, as a station cut off the server, and waits until
    // the server has ended it: it gives the mark to the test's own session then.
    void endSessionOf(const std::string& mark) {
        const std::string holder = scalar("SELECT IS_USED_LOCK('" + mark + "')");
        ASSERT_FALSE(holder.empty());
        sql("KILL CONNECTION " + holder);
        EXPECT_EQ(scalar("SELECT GET_LOCK('" + mark + "', " +
                         std::to_string(testsupport::patience.count()) + ") + RELEASE_LOCK('" +
                         mark + "')"),
                  "2");
    }
};

TEST_F(AbandonedReservationTest, AnotherStationRemovesABlankRowOnlyOnceItsStationIsGone) {
    startProcedure(UNOSOPCINE, pattern::insertRecord);
    const auto form = window("Unos");
    EXPECT_EQ(field(form, "OPC:SIFRAOPCINE"), "1");
    ASSERT_EQ(scalar("SELECT COUNT(*) FROM opcine WHERE sifraopcine = 1"), "1");
    const std::string mark = markOfReservation(1);
    ASSERT_FALSE(mark.empty()) << "the reserved row is not marked";

    // Being filled: another station's list shows it and leaves it.
    EXPECT_EQ(listedByAnotherStation(), std::vector<std::string>{"1"});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM opcine"), "1");

    // Its station gone: the next list removes it, and its mark.
    endSessionOf(mark);
    EXPECT_EQ(listedByAnotherStation(), std::vector<std::string>{});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM opcine"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM rezervirani_redovi"), "0");

    // The form of the station that was cut off (its connection made anew) still saves its
    // municipality: under the number it shows, which is free again.
    type(form, "Naziv općine:", "Zabok");
    pressIn(form, "Spremi");
    idle();
    EXPECT_FALSE(isOpen("Unos")) << ui->describe();
    EXPECT_EQ(scalar("SELECT CONCAT(sifraopcine, '|', nazivopcine) FROM opcine"), "1|Zabok");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM rezervirani_redovi"), "0");
}

// A row that a save has filled is a municipality like any other, whatever became of the
// session that reserved it, and a row reserved and cancelled leaves nothing behind.
TEST_F(AbandonedReservationTest, ASavedOrCancelledReservationLeavesNoMarkAndNoBlankRow) {
    startProcedure(UNOSOPCINE, pattern::insertRecord);
    auto form = window("Unos");
    type(form, "Naziv općine:", "Zabok");
    pressIn(form, "Spremi");
    idle();
    ASSERT_FALSE(isOpen("Unos")) << ui->describe();
    startProcedure(UNOSOPCINE, pattern::insertRecord);
    form = window("Unos");
    EXPECT_EQ(field(form, "OPC:SIFRAOPCINE"), "2");
    pressIn(form, "Odustani");
    idle();
    ASSERT_FALSE(isOpen("Unos")) << ui->describe();
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(sifraopcine, '|', nazivopcine)) FROM opcine"),
              "1|Zabok");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM rezervirani_redovi"), "0");
    EXPECT_EQ(listedByAnotherStation(), std::vector<std::string>{"1"});
}

// A database not converted yet has no table of marks: a new municipality is reserved, saved and
// cancelled as before, unmarked.
TEST_F(AbandonedReservationTest, ADatabaseWithoutTheTableOfMarksReservesRowsUnmarked) {
    sql("DROP TABLE rezervirani_redovi");
    startProcedure(UNOSOPCINE, pattern::insertRecord);
    auto form = window("Unos");
    EXPECT_EQ(field(form, "OPC:SIFRAOPCINE"), "1");
    type(form, "Naziv općine:", "Zabok");
    pressIn(form, "Spremi");
    idle();
    ASSERT_FALSE(isOpen("Unos")) << ui->describe();
    startProcedure(UNOSOPCINE, pattern::insertRecord);
    form = window("Unos");
    EXPECT_EQ(field(form, "OPC:SIFRAOPCINE"), "2");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM opcine"), "2");
    pressIn(form, "Odustani");
    idle();
    ASSERT_FALSE(isOpen("Unos")) << ui->describe();
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(sifraopcine, '|', nazivopcine)) FROM opcine"),
              "1|Zabok");
    EXPECT_EQ(listedByAnotherStation(), std::vector<std::string>{"1"});
}

} // namespace
} // namespace registerstest
