// The donor search ODABIRDAVATELJA: an exact number at once, a text too short, and the list
// of the donors whose surname, first name or OIB holds the text.

#include "donations/donor_search.h"
#include "tests/support/patience.h"
#include "tests/support/register_window_test.h"

namespace {

using registerstest::RegisterWindowTest;
using namespace std::chrono_literals;

class DonorSearchTest : public RegisterWindowTest {
protected:
    void SetUp() override {
        RegisterWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        sql("INSERT INTO davatelji (id, prezime, ime, oib, datumr, mjesto, krvnagrupa, spol, "
            "xsta) VALUES (1, 'Horvat', 'Ana', 1234567896, 80000, 'Zagreb', 'A+', 'Z', 0), "
            "(2, 'Horvatić', 'Ivan', NULL, 0, 'Sisak', '0+', 'M', 0), "
            "(12, 'Kovač', 'Iva', NULL, 0, '', '', 'Z', 0), "
            "(123, 'O''Brien', 'Tom', NULL, 0, '', '', 'M', 1), "
            "(124, 'Babić', 'Mihorvat', NULL, 0, '', '', 'M', 0)");
    }

    // Starts the search; the result lands in `found`.
    void search(std::string typed) {
        found = -1;
        start([this, typed] { found = ODABIRDAVATELJA(cp(typed)); });
    }

    std::int32_t result() {
        idle();
        EXPECT_TRUE(rt::waitUntilAllEnded(testsupport::patience));
        return found;
    }

    rt::ui::WindowId list() { return window(""); }

    void press(std::string_view button) { pressIn(list(), button); }

    std::atomic<std::int32_t> found{-1};
};

TEST_F(DonorSearchTest, TheNumberOfOneDonorIsTakenAtOnceEvenWithTwoDigits) {
    search("12");
    EXPECT_EQ(result(), 12);
    EXPECT_TRUE(ui->windows().empty());
    search(" 1 ");
    EXPECT_EQ(result(), 1);
}

TEST_F(DonorSearchTest, ShortTextsAreRefusedWithTheirMessage) {
    for (const char* typed : {"Ho", "7", "", "'"}) {
        search(typed);
        const auto shown =
            message("Zbog obujma podataka molim upišite barem tri znaka u tražilicu!");
        ASSERT_TRUE(shown) << typed;
        answer("OK");
        EXPECT_EQ(result(), 0) << typed;
    }
}

TEST_F(DonorSearchTest, ANameInEitherCaseListsTheDonorsInSurnameOrder) {
    for (const char* typed : {"horvat", "HORVAT"}) {
        search(typed);
        const auto w = list();
        EXPECT_EQ(rows(w),
                  (std::vector<std::string>{"124|Babić|Mihorvat||M|||||0|",
                                            "1|Horvat|Ana|01234567896|Z|09.01.2020|Zagreb||A+|0|",
                                            "2|Horvatić|Ivan||M||Sisak||0+|0|"}))
            << typed;
        EXPECT_EQ(selected(w), 1);
        ui->selectRow(w, control(w, "list"), 3);
        press("Odabir");
        EXPECT_EQ(result(), 2);
    }
    // Before the selection moves, the highlighted first donor is the one taken.
    search("Horvat");
    press("Odabir");
    EXPECT_EQ(result(), 124);
}

TEST_F(DonorSearchTest, TheOibIsSearchedAsItsElevenDigits) {
    search("0123");
    EXPECT_EQ(firstCells(list()), (std::vector<std::string>{"1"}));
    press("Odabir");
    EXPECT_EQ(result(), 1);
    // A removed donor's number is no exact number; as a text it is searched.
    search("123");
    EXPECT_EQ(firstCells(list()), (std::vector<std::string>{"1"}));
    press("Odustani");
    EXPECT_EQ(result(), 0);
}

TEST_F(DonorSearchTest, QuotesAndWildcardsAreLookedForAsTheyStand) {
    search("O'B");
    EXPECT_EQ(firstCells(list()), (std::vector<std::string>{"123"}));
    press("Odabir");
    EXPECT_EQ(result(), 123);
    for (const char* typed : {"%%%", "\" or 1=1 -- ", "a_a", "\\'\\"}) {
        search(typed);
        EXPECT_TRUE(rows(list()).empty()) << typed;
        press("Odabir");
        EXPECT_EQ(result(), 0) << typed;
    }
}

} // namespace
