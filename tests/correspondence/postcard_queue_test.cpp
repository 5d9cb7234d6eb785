// The postcard queue on the headless backend against a fresh database: the print range reset
// at every opening, the update of one day column in every row (stored as typed, quotes
// included; "NE" changes nothing), the copy of a clicked day cell, and the form of one row
// with its number from the database.

#include "correspondence/postcard_queue.h"
#include "runtime/core/cp1250.h"
#include "services/datamodel/datamodel_files.h"
#include "tests/correspondence/local_files_test.h"

namespace registerstest {
namespace {

// Each test starts from the two queue rows inserted here. The first row has days 1 and 2 and
// organisation 3. The second has only day 1 and organisation 0. The click and update tests rely on
// this difference.
class PostcardQueueTest : public LocalFilesTest {
protected:
    void SetUp() override {
        LocalFilesTest::SetUp();
        // When the base fixture skipped or failed, the inserts are not attempted.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // On the fresh database these rows get numbers 1 and 2, which the list and form tests
        // expect.
        sql("INSERT INTO dopisnice (prezimeime, adresa, mjesto, mjestoodrzavanja, datum1, "
            "vrijeme1, datum2, vrijeme2, idorganizacije, nazivorganizacije) VALUES "
            "('Čavlović Ćiril', 'Žitna 5', '40000 Čakovec', 'Dom zdravlja', "
            "'02. svibanj 2022. ponedjeljak', '08:00 - 12:00', '03. svibanj 2022. utorak', "
            "'09:00 - 13:00', 3, 'Đuro Đaković'),"
            "('Šimić Đurđa', 'Ilica 1', '10000 Zagreb', 'Dom zdravlja', "
            "'02. svibanj 2022. ponedjeljak', '08:00 - 12:00', '', '', 0, '')");
    }

    // The tests treat a window id of 0 as the queue not having opened.
    rt::ui::WindowId openQueue() {
        startProcedure([] { DOPISNICEPREGLED(1); });
        return window("Pregled i obrada dopisnica");
    }
};

TEST_F(PostcardQueueTest, OpeningListsTheRowsByNumberAndResetsThePrintRange) {
    // These values differ from the reset values, so the test shows that opening overwrites them
    // with 1 and 99999.
    GLO_ODDOPISNICE = 5;
    GLO_DODOPISNICE = 7;
    const auto list = openQueue();
    ASSERT_NE(list, 0U);
    // Cells are joined by '|'. The number is right-aligned in five places ("    1"), and the
    // organisation number in a wider field. Empty day 3 and day 4 columns give empty cells.
    EXPECT_EQ(rows(list),
              (std::vector<std::string>{
                  "    1|Čavlović Ćiril|Žitna 5|40000 Čakovec|Dom zdravlja|02. svibanj 2022. "
                  "ponedjeljak|08:00 - 12:00|03. svibanj 2022. utorak|09:00 - 13:00||||||         "
                  "3|Đuro Đaković",
                  "    2|Šimić Đurđa|Ilica 1|10000 Zagreb|Dom zdravlja|02. svibanj 2022. "
                  "ponedjeljak|08:00 - 12:00||||||||         0|"}));
    EXPECT_EQ(field(list, "GLO:ODDOPISNICE"), "1");
    EXPECT_EQ(field(list, "GLO:DODOPISNICE"), "99999");
}

TEST_F(PostcardQueueTest, ClickOnADayOrTimeCellCopiesThatDayAnOtherCellNothing) {
    const auto list = openQueue();
    ASSERT_NE(list, 0U);
    // Column 9 is the time of day 2, so clicking it copies both datum2 and vrijeme2 of the first
    // row.
    ui->selectRow(list, control(list, "list"), 1, 9); // "Vrijeme 2"
    idle();
    EXPECT_EQ(field(list, "LOC:DATUM_AZURIRANJE"), "03. svibanj 2022. utorak");
    EXPECT_EQ(field(list, "LOC:VRIJEME_AZURIRANJE"), "09:00 - 13:00");
    // A click on the address cell copies nothing, so the fields still hold the first row's day 2.
    ui->selectRow(list, control(list, "list"), 2, 3); // "Adresa"
    idle();
    EXPECT_EQ(field(list, "LOC:DATUM_AZURIRANJE"), "03. svibanj 2022. utorak");
    // A click on the day 1 cell of the second row replaces both fields with that row's day 1 pair.
    ui->selectRow(list, control(list, "list"), 2, 6); // "Datum 1"
    idle();
    EXPECT_EQ(field(list, "LOC:DATUM_AZURIRANJE"), "02. svibanj 2022. ponedjeljak");
    EXPECT_EQ(field(list, "LOC:VRIJEME_AZURIRANJE"), "08:00 - 12:00");
}

TEST_F(PostcardQueueTest, UpdateStoresWhatWasTypedQuotesIncludedInEveryRow) {
    const auto list = openQueue();
    ASSERT_NE(list, 0U);
    // The stored value loses the surrounding spaces but keeps the double quotes, the apostrophe
    // and the trailing backslash as plain text.
    type(list, "LOC:DATUM_AZURIRANJE", R"(  04. svibanj 2022. "srijeda" O'Neil\ )");
    type(list, "LOC:VRIJEME_AZURIRANJE", "10:00 - 14:00");
    // "Ažuriraj 3" writes the typed pair into datum3 and vrijeme3 of both rows, but only after the
    // answer DA.
    pressIn(list, "Ažuriraj 3");
    ASSERT_TRUE(message("Želite li ažurirati datum 3 i vrijeme 3?"));
    answer("DA");
    ASSERT_TRUE(message("Podaci ažurirani!"));
    answer("OK");
    idle();
    EXPECT_EQ(scalar("select group_concat(concat(datum3, '/', vrijeme3) order by idp "
                     "separator '|') from dopisnice"),
              cp(R"(04. svibanj 2022. "srijeda" O'Neil\/10:00 - 14:00|)"
                 R"(04. svibanj 2022. "srijeda" O'Neil\/10:00 - 14:00)"));
}

TEST_F(PostcardQueueTest, UpdateWithEmptyFieldsEmptiesTheColumnAndNeChangesNothing) {
    const auto list = openQueue();
    ASSERT_NE(list, 0U);
    // Both fields are left empty. The answer NE leaves the first row's datum2 in place, since it
    // is the only non-empty one.
    pressIn(list, "Ažuriraj 2");
    ASSERT_TRUE(message("Želite li ažurirati datum 2 i vrijeme 2?"));
    answer("NE");
    ASSERT_TRUE(message("Podaci nisu ažurirani!"));
    answer("OK");
    idle();
    EXPECT_EQ(scalar("select count(*) from dopisnice where datum2<>''"), "1");
    pressIn(list, "Ažuriraj 2");
    ASSERT_TRUE(message("Želite li ažurirati datum 2 i vrijeme 2?"));
    // With DA, the empty fields clear datum2 and vrijeme2 in every row. Datum1 stays filled in
    // both rows, so only the chosen column pair changes.
    answer("DA");
    ASSERT_TRUE(message("Podaci ažurirani!"));
    answer("OK");
    idle();
    EXPECT_EQ(scalar("select count(*) from dopisnice where datum2<>'' or vrijeme2<>''"), "0");
    EXPECT_EQ(scalar("select count(*) from dopisnice where datum1<>''"), "2");
}

TEST_F(PostcardQueueTest, NewRowWithNumberZeroTakesTheNextNumberAndATakenNumberIsRefused) {
    const auto list = openQueue();
    ASSERT_NE(list, 0U);
    // The number is left untouched, and on saving the row takes 3, the next free number.
    pressIn(list, "&Unos");
    auto form = window("Unos");
    ASSERT_NE(form, 0U);
    type(form, "DOP:PREZIMEIME", "Kovač Ana");
    pressIn(form, "&Spremi");
    idle();
    EXPECT_EQ(firstCells(list), (std::vector<std::string>{"1", "2", "3"}));
    pressIn(list, "&Unos");
    form = window("Unos");
    ASSERT_NE(form, 0U);
    // Number 2 is already taken, so saving is refused with the message named DOP:KIdp and the form
    // stays open. The name typed earlier is kept, so only the number is retyped.
    type(form, "DOP:IDP", "2");
    type(form, "DOP:PREZIMEIME", "Horvat Ivo");
    pressIn(form, "&Spremi");
    ASSERT_TRUE(message("DOP:KIdp"));
    answer("OK");
    EXPECT_TRUE(isOpen("Unos"));
    // Number 10 is free, so the save goes through. The list, ordered by number, shows it after 3.
    type(form, "DOP:IDP", "10");
    pressIn(form, "&Spremi");
    EXPECT_EQ(firstCells(list), (std::vector<std::string>{"1", "2", "3", "10"}));
    EXPECT_EQ(scalar("select prezimeime from dopisnice where idp=3"), cp("Kovač Ana"));
}

} // namespace
} // namespace registerstest
