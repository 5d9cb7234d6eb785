// The award-category form UNOSKATEGORIJA on the form engine, called by its list: numbering a new
// row, saving, cancelling, ditto, view, delete, duplicate keys and a row changed elsewhere.

#include "award_category_fixture.h"

namespace registerstest {
namespace {

class AwardCategoryFormTest : public AwardCategoryTest {
protected:
    void SetUp() override {
        AwardCategoryTest::SetUp();
        if (!IsSkipped()) {
            seed();
            openList();
        }
    }

    // Opens the form of the selected row (or an insert) with a button of the list.
    rt::ui::WindowId openForm(std::string_view button, std::string_view caption) {
        press(button);
        const auto id = window(caption);
        EXPECT_NE(id, list) << "no form opened";
        return id;
    }

    std::string opisOf(int id) {
        return rt::cp1250ToUtf8(
            scalar("SELECT opis FROM katpriznanja WHERE id = " + std::to_string(id)));
    }
};

TEST_F(AwardCategoryFormTest, AnInsertShowsNoNumberAndItsSaveAddsTheRowUnderTheNext) {
    const auto form = openForm("Unos", "Unos");
    EXPECT_EQ(shown(form, "id"), "    ");
    // A blank row would hold the unique key of sex and number of donations: none is added
    // before the save.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM katpriznanja WHERE id = 24"), "0");
    type(form, "Opis", "Plaketa");
    pressIn(form, "Z");
    type(form, "Za broj davanja", "300");
    type(form, "Od broja davanja", "300");
    type(form, "Do broja davanja", "999");
    pressIn(form, "Spremi");
    EXPECT_FALSE(isOpen("Unos"));
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', id, spol, opis, min, katod, katdo, max) "
                     "FROM katpriznanja WHERE id = 24"),
              "24|Z|Plaketa|300|300|999|0");
    // The new row is selected; after it there is no row, so the page ends with it.
    EXPECT_EQ(firstCells(list), numbers(15, 24));
    EXPECT_EQ(selectedId(), "24");
}

TEST_F(AwardCategoryFormTest, CancellingAfterTypingAsksAndNoKeepsTheForm) {
    const auto form = openForm("Unos", "Unos");
    type(form, "Opis", "Nešto");
    pressIn(form, "Odustani");
    ASSERT_TRUE(message("Dali ste sigurni da zelite odustati?"));
    answer("No");
    EXPECT_TRUE(isOpen("Unos"));
    pressIn(form, "Odustani");
    ASSERT_TRUE(message("Dali ste sigurni da zelite odustati?"));
    answer("Yes");
    EXPECT_FALSE(isOpen("Unos"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM katpriznanja"), "23");
}

TEST_F(AwardCategoryFormTest, ADuplicateNamesTheFirstUniqueKeyItRepeats) {
    const auto form = openForm("Unos", "Unos");
    type(form, "id", "5"); // number 5 and (M, 40) both exist: the number's key is named
    pressIn(form, "M");
    type(form, "Za broj davanja", "40");
    pressIn(form, "Spremi");
    auto shownMessage = message("Kljuc:KAT:Kid");
    ASSERT_TRUE(shownMessage) << ui->describe();
    answer("OK");
    EXPECT_TRUE(isOpen("Unos"));

    type(form, "id", "24"); // now only (M, 40) repeats
    pressIn(form, "Spremi");
    ASSERT_TRUE(message("Kljuc:KAT:KSpolBroj"));
    answer("OK");
    EXPECT_TRUE(isOpen("Unos"));

    type(form, "Za broj davanja", "41");
    pressIn(form, "Spremi");
    EXPECT_FALSE(isOpen("Unos"));
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', spol, min) FROM katpriznanja WHERE id = 24"), "M|41");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM katpriznanja"), "24");
}

TEST_F(AwardCategoryFormTest, SavingAnUnchangedRowAnswersCompletedAndWritesNothing) {
    selectId(3);
    const auto form = openForm("Promjena", "Promjena");
    sql("UPDATE katpriznanja SET opis = 'drugi' WHERE id = 3");
    pressIn(form, "Spremi");
    EXPECT_FALSE(isOpen("Promjena"));
    EXPECT_EQ(opisOf(3), "drugi"); // nothing was written over the other change
    EXPECT_EQ(firstCells(list).front(), "3");
    EXPECT_EQ(selectedId(), "3");
}

TEST_F(AwardCategoryFormTest, AChangeThatMovesTheRowShowsItAtTheTopSelected) {
    sql("DELETE FROM katpriznanja WHERE id = 5");
    keyIn(key::pgDn);
    selectId(20);
    const auto form = openForm("Promjena", "Promjena");
    EXPECT_EQ(field(form, "Opis"), "zahvalnica VUZ za izvanredan uspjeh");
    type(form, "id", "5");
    pressIn(form, "Spremi");
    EXPECT_FALSE(isOpen("Promjena"));
    EXPECT_EQ(firstCells(list), Rows({"5", "6", "7", "8", "9", "10", "11", "12", "13", "14"}));
    EXPECT_EQ(selectedId(), "5");
    EXPECT_EQ(opisOf(5), "zahvalnica VUZ za izvanredan uspjeh");
}

TEST_F(AwardCategoryFormTest, DittoCopiesTheFieldOfTheLastSaveOnThisThread) {
    auto form = openForm("Unos", "Unos");
    ui->key(form, control(form, "Opis"), key::ctrl + 'H');
    EXPECT_EQ(field(form, "Opis"), ""); // no save yet on this thread
    type(form, "id", "30"); // a number typed is the number saved
    type(form, "Opis", "Prva");
    type(form, "Za broj davanja", "500");
    pressIn(form, "Spremi");
    EXPECT_FALSE(isOpen("Unos"));
    EXPECT_EQ(opisOf(30), "Prva");

    form = openForm("Unos", "Unos");
    EXPECT_EQ(shown(form, "id"), "    ");
    ui->key(form, control(form, "Opis"), key::ctrl + 'H');
    EXPECT_EQ(field(form, "Opis"), "Prva");
    EXPECT_EQ(field(form, "Za broj davanja"), "0"); // only the focused field
    ui->key(form, control(form, "id"), key::ctrl + 'H');
    EXPECT_EQ(shown(form, "id"), "0030"); // the number field takes part too
    type(form, "id", "25");
    pressIn(form, "Odustani");
    answer("Yes");
    EXPECT_FALSE(isOpen("Unos"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM katpriznanja"), "24");
}

TEST_F(AwardCategoryFormTest, AViewFormNeverWrites) {
    selectId(4);
    const auto form = openForm("Pregled", "Pregled");
    EXPECT_EQ(rt::cp1250ToUtf8(ui->windowProps(form).caption), "Pregled");
    type(form, "Opis", "promijenjeno");
    pressIn(form, "Spremi");
    EXPECT_TRUE(ui->findWindow("Pregled").has_value() &&
                ui->findWindow("Pregled")->id == form); // "&Spremi" does nothing
    ui->close(form);
    EXPECT_TRUE(ui->requests().empty()); // no question in view mode
    idle();
    EXPECT_EQ(opisOf(4), "značka s oznakom broja davanja krvi");
}

TEST_F(AwardCategoryFormTest, ADeleteAsksAndRefillsThePageFromItsTop) {
    selectId(5);
    press("Brisanje");
    ASSERT_TRUE(message("Vi'ste oznacili slog za brisanje."));
    answer("Cancel");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM katpriznanja"), "23");
    EXPECT_EQ(selectedId(), "5");

    press("Brisanje");
    answer("OK");
    idle();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM katpriznanja WHERE id = 5"), "0");
    EXPECT_EQ(firstCells(list), Rows({"1", "2", "3", "4", "6", "7", "8", "9", "10", "11"}));
    EXPECT_EQ(selectedId(), "6"); // the row that took the deleted row's place

    keyIn(key::end);
    press("Brisanje");
    answer("OK");
    EXPECT_EQ(firstCells(list), numbers(13, 22));
    EXPECT_EQ(selectedId(), "22"); // the deleted row was the last
}

TEST_F(AwardCategoryFormTest, ADeleteRefusedForAwardRowsOffersToTryAgain) {
    sql("INSERT INTO evidencijapriznanja (id, id_davatelja, kategorija) VALUES (1, 1, 5)");
    selectId(5);
    press("Brisanje");
    answer("OK");
    ASSERT_TRUE(message("evidencijapriznanja"));
    answer("OK");
    ASSERT_TRUE(message("An error was experienced deleting this record."));
    answer("No");
    idle();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM katpriznanja WHERE id = 5"), "1");
    EXPECT_EQ(selectedId(), "5");
}

TEST_F(AwardCategoryFormTest, ARowChangedByAnotherStationIsReportedAndNotOverwritten) {
    selectId(5);
    const auto form = openForm("Promjena", "Promjena");
    sql("UPDATE katpriznanja SET opis = 'tuđi opis' WHERE id = 5");
    type(form, "Opis", "moj opis");
    pressIn(form, "Spremi");
    ASSERT_TRUE(message("This record was changed by another station.")) << ui->describe();
    answer("OK");
    EXPECT_TRUE(isOpen("Promjena"));
    EXPECT_EQ(field(form, "Opis"), "tuđi opis"); // the row as it now stands
    EXPECT_EQ(opisOf(5), "tuđi opis");
    // Saved again, the row (now read with the other change) is written.
    type(form, "Opis", "moj opis");
    pressIn(form, "Spremi");
    EXPECT_FALSE(isOpen("Promjena"));
    EXPECT_EQ(opisOf(5), "moj opis");
}

TEST_F(AwardCategoryFormTest, TwoStationsSavingInsertsOpenedAtOnceGetTwoNumbersWithoutAWord) {
    const auto first = openForm("Unos", "Unos");
    start([] { KATPRIZNAJA(); });
    idle();
    rt::ui::WindowId secondList = 0;
    for (const auto& w : ui->windows()) {
        if (w.id != list && w.caption.find("Kategorije") != std::string::npos) {
            secondList = w.id;
        }
    }
    ASSERT_NE(secondList, 0U);
    ui->press(secondList, ui->findPressable(secondList, "Unos"));
    idle();
    EXPECT_TRUE(ui->requests().empty()) << ui->describe(); // no message 25
    rt::ui::WindowId second = 0;
    for (const auto& w : ui->windows()) {
        if (w.caption == "Unos" && w.id != first) {
            second = w.id;
        }
    }
    ASSERT_NE(second, 0U) << ui->describe();
    // Neither shows a number that the other could take first.
    EXPECT_EQ(shown(first, "id"), "    ");
    EXPECT_EQ(shown(second, "id"), "    ");

    type(first, "Za broj davanja", "300");
    pressIn(first, "Spremi");
    idle();
    type(second, "Za broj davanja", "301");
    pressIn(second, "Spremi");
    idle();
    EXPECT_TRUE(ui->requests().empty()) << ui->describe(); // no message
    EXPECT_FALSE(isOpen("Unos"));
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(id, ':', min) ORDER BY id) FROM katpriznanja "
                     "WHERE id > 23"),
              "24:300,25:301");
    ui->close(secondList);
}

} // namespace
} // namespace registerstest
