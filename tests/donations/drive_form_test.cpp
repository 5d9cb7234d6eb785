// The form of a new blood drive UNOSAKCIJA, called by the list of drives: a drive has no number
// until its save adds the row under the next free one, so that neither a drive saved without dates
// and site nor another workstation's new drive keeps a new one from being entered.

#include "donations/blood_drives.h"
#include "tests/support/register_window_test.h"

namespace {

using registerstest::RegisterWindowTest;

class DriveFormTest : public RegisterWindowTest {
protected:
    // Opens a list of drives on a thread of its own, as one workstation's main frame does.
    rt::ui::WindowId openList() {
        const auto before = ui->windows().size();
        start([] { AKCIJE_BROWSE(); });
        idle();
        const auto open = ui->windows();
        EXPECT_EQ(open.size(), before + 1) << ui->describe();
        return open.empty() ? 0 : open.back().id;
    }

    // Presses "&Unos" in a list; the new form.
    rt::ui::WindowId openNewDrive(rt::ui::WindowId list) {
        pressIn(list, "Unos");
        idle();
        const auto open = ui->windows();
        if (open.empty() || open.back().caption != "Unos") {
            ADD_FAILURE() << "no form opened:\n" << ui->describe();
            return 0;
        }
        return open.back().id;
    }

    std::string drives() {
        std::string out;
        QXSELECT.open();
        QXSELECT.sql(
            "SELECT CONCAT_WS('|', id, TRIM(opis), datum, id_davalista) FROM akcije ORDER BY id");
        while (QXSELECT.next()) {
            out += rt::cp1250ToUtf8(std::string(rt::trim(QXSELECT->P1.view()))) + ";";
        }
        return out;
    }
};

TEST_F(DriveFormTest, ADriveSavedWithoutDatesAndSiteLeavesRoomForTheNextOne) {
    // Days 0, no site and no site text: the values of a new row before anything is typed.
    sql("INSERT INTO akcije (id, opis) VALUES (1, 'Samo opis')");
    const auto list = openList();
    const auto form = openNewDrive(list);
    ASSERT_NE(form, 0U);
    EXPECT_EQ(field(form, "AKC:ID"), "");    // no number before the save
    EXPECT_EQ(drives(), "1|Samo opis|0|0;"); // nothing added before the save
    type(form, "AKC:OPIS", "Proljetna akcija");
    type(form, "AKC:DATUM", "15.03.2024");
    pressIn(form, "Spremi");
    idle();
    EXPECT_FALSE(isOpen("Unos")) << ui->describe();
    EXPECT_EQ(drives(), "1|Samo opis|0|0;2|Proljetna akcija|81527|0;");

    // A second drive with the same empty dates and site is the key clash it is.
    const auto again = openNewDrive(list);
    ASSERT_NE(again, 0U);
    type(again, "AKC:OPIS", "Opet samo opis");
    pressIn(again, "Spremi");
    ASSERT_TRUE(message("Kljuc:akc:KOdDoOpisIddavalista")) << ui->describe();
    answer("OK");
    EXPECT_TRUE(isOpen("Unos"));
    pressIn(again, "Odustani");
    answer("Yes");
    idle();
    EXPECT_EQ(drives(), "1|Samo opis|0|0;2|Proljetna akcija|81527|0;");
}

TEST_F(DriveFormTest, TwoStationsSavingNewDrivesOpenedAtOnceGetTwoNumbersWithoutAWord) {
    const auto first = openList();
    const auto second = openList();
    const auto firstForm = openNewDrive(first);
    const auto secondForm = openNewDrive(second);
    ASSERT_NE(firstForm, 0U);
    ASSERT_NE(secondForm, 0U);
    EXPECT_EQ(field(firstForm, "AKC:ID"), "");
    EXPECT_EQ(field(secondForm, "AKC:ID"), "");

    type(firstForm, "AKC:OPIS", "Prva");
    type(firstForm, "AKC:DATUM", "15.03.2024");
    pressIn(firstForm, "Spremi");
    idle();
    type(secondForm, "AKC:OPIS", "Druga");
    type(secondForm, "AKC:DATUM", "16.03.2024");
    pressIn(secondForm, "Spremi");
    idle();
    EXPECT_TRUE(ui->requests().empty()) << ui->describe();
    EXPECT_EQ(ui->windows().size(), 2U) << ui->describe(); // the two lists
    EXPECT_EQ(drives(), "1|Prva|81527|0;2|Druga|81528|0;");
}

TEST_F(DriveFormTest, TwoNewDrivesSavedAtOnceAreBothSavedEveryTime) {
    constexpr int rounds = 50;
    const auto first = openList();
    const auto second = openList();
    for (int round = 0; round < rounds; ++round) {
        const auto firstForm = openNewDrive(first);
        const auto secondForm = openNewDrive(second);
        ASSERT_NE(firstForm, 0U);
        ASSERT_NE(secondForm, 0U);
        ASSERT_EQ(field(firstForm, "AKC:ID"), "");
        ASSERT_EQ(field(secondForm, "AKC:ID"), "");
        // A day of its own for each drive: the dates and the site make a drive's key.
        const std::string day = std::to_string(100 + round % 28 + 1).substr(1) + "." +
                                std::to_string(100 + round / 28 + 1).substr(1);
        type(firstForm, "AKC:OPIS", "Prva");
        type(firstForm, "AKC:DATUM", day + ".2024");
        type(secondForm, "AKC:OPIS", "Druga");
        type(secondForm, "AKC:DATUM", day + ".2025");
        pressIn(firstForm, "Spremi");
        pressIn(secondForm, "Spremi");
        idle();
        ASSERT_TRUE(ui->requests().empty()) << ui->describe(); // no message
        ASSERT_EQ(ui->windows().size(), 2U) << ui->describe(); // the two lists
    }
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT id) FROM akcije"), std::to_string(2 * rounds));
    EXPECT_EQ(scalar("SELECT MAX(id) FROM akcije"), std::to_string(2 * rounds));
}

} // namespace
