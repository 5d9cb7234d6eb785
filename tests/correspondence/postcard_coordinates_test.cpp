// The coordinate sets of the postcard print on the headless backend: a new set in an empty
// file, the buttons that write descriptor texts, the copy of a set to the next number (and to
// the highest + 1 when that number is taken), and the pick list of the report menu.

#include "correspondence/postcard_coordinates.h"
#include "runtime/core/cp1250.h"
#include "services/datamodel/datamodel_files.h"
#include "services/layouts/table_use.h"
#include "tests/correspondence/local_files_test.h"

namespace registerstest {
namespace {

class CoordinateSetsTest : public LocalFilesTest {
protected:
    static void writeSet(int number, const std::string& description,
                         const std::string& nameDescriptor = {}) {
        shell::TableUse sets(KORDINATEDOPISNICA, 1, shell::TableUse::OpenOnly{});
        KORDINATEDOPISNICA.clear();
        KORDINATEDOPISNICA->ID = number;
        KORDINATEDOPISNICA->OPIS = rt::utf8ToCp1250(description);
        KORDINATEDOPISNICA->PREZIMEIME = nameDescriptor;
        KORDINATEDOPISNICA->XPOMAK = rt::Decimal::fromUnits(-125, 2);
        ASSERT_TRUE(KORDINATEDOPISNICA.add()) << rt::errorText();
    }

    // A stored set: description, shift X, name and report descriptors; "none" when missing.
    static std::string storedSet(int number) {
        shell::TableUse sets(KORDINATEDOPISNICA, 1, shell::TableUse::OpenOnly{});
        KORDINATEDOPISNICA.clear();
        KORDINATEDOPISNICA->ID = number;
        if (!KORDINATEDOPISNICA.get(KDO_KID)) {
            return "none";
        }
        return rt::cp1250ToUtf8(std::string(KORDINATEDOPISNICA->OPIS.clipped())) + "|" +
               KORDINATEDOPISNICA->XPOMAK.toString() + "|" +
               std::string(KORDINATEDOPISNICA->PREZIMEIME.clipped()) + "|" +
               std::string(KORDINATEDOPISNICA->REPORT.clipped());
    }
};

TEST_F(CoordinateSetsTest, NewSetInAnEmptyFileIsOneAndTheButtonsWriteDescriptors) {
    startProcedure(KORDINATEISPISADOPISNICE);
    const auto list = window("Pregled koordinata ispisa dopisinica");
    ASSERT_NE(list, 0U);
    pressIn(list, "&Unos");
    const auto form = window("Unos");
    ASSERT_NE(form, 0U);
    EXPECT_EQ(field(form, "KDO:ID"), "1");
    type(form, "KDO:OPIS", "Dopisnica A6");
    type(form, "KDO:REPORT", "AT[5,5]");
    pressIn(form, "Report");
    EXPECT_EQ(field(form, "KDO:REPORT"), correspondence::reportTemplate().substr(1));
    pressIn(form, "Font");
    idle();
    ui->answerFont(rt::ui::FontSpec{"Arial", 10, rt::ui::Color{0}, 400});
    EXPECT_EQ(field(form, "LOC:PRIMJER"),
              "TYPEFACE[Arial ] FONTSIZE[10] FONTCOL[0] FONTSTYLE[400]");
    pressIn(form, "Color");
    idle();
    ui->answerColor(rt::ui::Color{255});
    EXPECT_EQ(field(form, "LOC:PRIMJER"), "COLOR[255]");
    type(form, "KDO:PREZIMEIME", "AT[10,20,50,5] TYPEFACE[Arial ] FONTSIZE[10]");
    pressIn(form, "&Spremi");
    EXPECT_EQ(firstCells(list), (std::vector<std::string>{"1"}));
    ui->close(list);
    idle();
    EXPECT_EQ(storedSet(1), "Dopisnica A6|0.00|AT[10,20,50,5] TYPEFACE[Arial ] FONTSIZE[10]|" +
                                correspondence::reportTemplate());
}

TEST_F(CoordinateSetsTest, CopiesGoToTheNumberAfterTheSetAddedLast) {
    writeSet(1, "Prvi", "AT[10,20,50,5]");
    writeSet(2, "Drugi");
    writeSet(3, "Treći");
    startProcedure(KORDINATEISPISADOPISNICE);
    const auto list = window("Pregled koordinata ispisa dopisinica");
    ASSERT_NE(list, 0U);
    ui->selectRow(list, control(list, "list"), 1);
    pressIn(list, "Kopiraj koordinate");
    ui->selectRow(list, control(list, "list"), 2);
    pressIn(list, "Kopiraj koordinate");
    EXPECT_EQ(firstCells(list), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    ui->close(list);
    idle();
    EXPECT_EQ(storedSet(4), "Prvi|-1.25|AT[10,20,50,5]|");
    EXPECT_EQ(storedSet(5), "Drugi|-1.25||");
}

// The number after the set added last, below the highest: taken, no copy is made and nothing is
// told (the set under that number stays as it was); free, the copy takes it without a word.
TEST_F(CoordinateSetsTest, ACopyTakesTheNumberAfterTheSetAddedLastOnlyWhenItIsFree) {
    const struct {
        int highest; // added before sets 1 and 2, 2 last
        std::vector<std::string> listed;
        const char* underThree; // set 3 afterwards
    } cases[] = {
        {3, {"1", "2", "3"}, "Najviši|-1.25||"},
        {5, {"1", "2", "3", "5"}, "Prvi|-1.25||"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("highest " + std::to_string(c.highest));
        {
            shell::TableUse sets(KORDINATEDOPISNICA, 1, shell::TableUse::OpenOnly{});
            ASSERT_TRUE(KORDINATEDOPISNICA.empty()) << rt::errorText();
        }
        writeSet(1, "Prvi");
        writeSet(c.highest, "Najviši");
        writeSet(2, "Drugi"); // added last
        startProcedure(KORDINATEISPISADOPISNICE);
        const auto list = window("Pregled koordinata ispisa dopisinica");
        ASSERT_NE(list, 0U);
        ui->selectRow(list, control(list, "list"), 1);
        pressIn(list, "Kopiraj koordinate");
        expectToldOrNothing("");
        EXPECT_EQ(firstCells(list), c.listed);
        ui->close(list);
        idle();
        EXPECT_EQ(storedSet(3), c.underThree);
    }
}

TEST_F(CoordinateSetsTest, PickListAnswersTheChosenSet) {
    writeSet(1, "Prvi");
    writeSet(2, "Drugi");
    std::atomic<int> chosen{0};
    startProcedure(
        [&chosen] {
            KORDINATEISPISADOPISNICE();
            chosen = KORDINATEDOPISNICA->ID;
        },
        4);
    const auto list = window("Pregled koordinata ispisa dopisinica");
    ASSERT_NE(list, 0U);
    ui->selectRow(list, control(list, "list"), 2);
    pressIn(list, "&Odabir");
    idle();
    EXPECT_EQ(response, 1);
    EXPECT_EQ(chosen, 2);
}

} // namespace
} // namespace registerstest
