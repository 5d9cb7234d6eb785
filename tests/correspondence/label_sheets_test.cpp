// The label sheets on the headless backend: a new sheet with its values, the copy of a sheet
// to a typed code (free, taken, none), a sheet without rows refused by the form and by the print.

#include "correspondence/label_report.h"
#include "correspondence/label_sheet.h"
#include "correspondence/label_sheets.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "services/layouts/table_use.h"
#include "tests/correspondence/local_files_test.h"

namespace registerstest {
namespace {

class LabelSheetsTest : public LocalFilesTest {
protected:
    static void writeSheet(int code, const std::string& description, std::uint8_t rows = 8) {
        shell::TableUse sheets(ETIKOOR, 1, shell::TableUse::OpenOnly{});
        ETIKOOR.clear();
        correspondence::setNewSheetValues(*ETIKOOR);
        ETIKOOR->SIFRA = rt::Decimal(code);
        ETIKOOR->OPIS = description;
        ETIKOOR->BROJREDOVA = rows;
        ASSERT_TRUE(ETIKOOR.add()) << rt::errorText();
    }

    static void removeSheets() {
        shell::TableUse sheets(ETIKOOR, 1, shell::TableUse::OpenOnly{});
        ASSERT_TRUE(ETIKOOR.empty()) << rt::errorText();
    }

    static void writeLabel(const std::string& line1) {
        shell::TableUse labels(ETIKETE, 1, shell::TableUse::OpenOnly{});
        ETIKETE.clear();
        ETIKETE->S1 = rt::utf8ToCp1250(line1);
        ASSERT_TRUE(ETIKETE.add()) << rt::errorText();
    }

    // The sheet of a code as stored: its description, columns, rows and pitch across.
    static std::string storedSheet(int code) {
        shell::TableUse sheets(ETIKOOR, 1, shell::TableUse::OpenOnly{});
        ETIKOOR.clear();
        ETIKOOR->SIFRA = rt::Decimal(code);
        if (!ETIKOOR.get(ETK_KSIFRA)) {
            return "none";
        }
        return std::string(rt::clip(ETIKOOR->OPIS.view())) + "|" +
               std::to_string(ETIKOOR->BROJSTUPACA) + "x" + std::to_string(ETIKOOR->BROJREDOVA) +
               "|" + std::to_string(ETIKOOR->RAZMAKETIKETAPOXOSI.toInt64());
    }
};

TEST_F(LabelSheetsTest, ANewSheetTakesTheNextCodeAndTheValuesOfANewSheet) {
    writeSheet(4, "A4 3x8");
    startProcedure(ETIKETEKOORDINATE);
    const auto list = window("Koordinate naljepnica");
    ASSERT_NE(list, 0U);
    pressIn(list, "&Unos");
    const auto form = window("Unos");
    ASSERT_NE(form, 0U);
    EXPECT_EQ(field(form, "ETK:SIFRA"), "00005");
    EXPECT_EQ(field(form, "ETK:RAZMAKETIKETAPOXOSI"), "2600");
    EXPECT_EQ(field(form, "ETK:VRSTAFONTA3"), "Arial CE");
    type(form, "ETK:OPIS", "Nove naljepnice");
    pressIn(form, "Potvrda");
    EXPECT_EQ(firstCells(list), (std::vector<std::string>{"00004", "00005"}));
    ui->close(list);
    idle();
    EXPECT_EQ(storedSheet(5), "Nove naljepnice|3x8|2600");
}

// The copy of sheet 1 with sheets 1 and 7 stored: a typed code that is free is the copy's,
// below the highest code too; a taken one adds nothing and says nothing; no code typed takes
// the highest code + 1 and says which.
TEST_F(LabelSheetsTest, ACopyGoesToTheTypedCodeWhenItIsFreeAndATakenCodeAddsNothing) {
    const struct {
        const char* typed;
        std::vector<std::string> listed;
        const char* told; // empty for no message
        int copiedTo;     // 0 for no copy
    } cases[] = {
        {"3", {"00001", "00003", "00007"}, "", 3},
        {"9", {"00001", "00007", "00009"}, "", 9},
        {"7", {"00001", "00007"}, "", 0},
        {"1", {"00001", "00007"}, "", 0},
        {"0", {"00001", "00007", "00008"}, "Podešenja su kopirana pod šifru 8.", 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("typed ") + c.typed);
        removeSheets();
        writeSheet(1, "Prva");
        writeSheet(7, "Sedma");
        startProcedure(ETIKETEKOORDINATE);
        const auto list = window("Koordinate naljepnica");
        ASSERT_NE(list, 0U);
        type(list, "L:NOVASIFRA", c.typed);
        pressIn(list, "Kopiraj podešenja na novi broj");
        expectToldOrNothing(c.told);
        EXPECT_EQ(firstCells(list), c.listed);
        ui->close(list);
        idle();
        EXPECT_EQ(storedSheet(7), "Sedma|3x8|2600");
        if (c.copiedTo != 0) {
            EXPECT_EQ(storedSheet(c.copiedTo), "Prva|3x8|2600");
        }
    }
}

TEST_F(LabelSheetsTest, ASheetWithoutRowsIsRefusedByTheForm) {
    writeSheet(1, "Prva");
    startProcedure(ETIKETEKOORDINATE);
    const auto list = window("Koordinate naljepnica");
    ASSERT_NE(list, 0U);
    pressIn(list, "&Promjena");
    const auto form = window("Promjena");
    ASSERT_NE(form, 0U);
    type(form, "ETK:BROJREDOVA", "0");
    pressIn(form, "Potvrda");
    ASSERT_TRUE(message("nema ni jedan stupac ili red naljepnica"));
    answer("OK");
    EXPECT_TRUE(isOpen("Promjena"));
    pressIn(form, "&Odustani");
    ASSERT_TRUE(message("Dali ste sigurni da zelite odustati?"));
    answer("Yes");
    EXPECT_FALSE(isOpen("Promjena"));
    ui->close(list);
    idle();
    EXPECT_EQ(storedSheet(1), "Prva|3x8|2600");
}

TEST_F(LabelSheetsTest, ThePrintRefusesASheetWithoutRows) {
    writeSheet(1, "Prazna", 0);
    writeLabel("Čavlović Đurđa");
    {
        shell::TableUse organisation(KOR, 1, shell::TableUse::OpenOnly{});
        KOR.clear();
        KOR->NAZIV = "Zavod";
        ASSERT_TRUE(KOR.add()) << rt::errorText();
    }
    startProcedure([] { ETIKETE11(1, 0, 0); });
    ASSERT_TRUE(message("nema ni jedan stupac ili red naljepnica"));
    answer("OK");
    idle();
    EXPECT_FALSE(isOpen("Generating Report"));
}

// An office whose organisation file was never filled still prints its labels: the print adds
// the stand-in record, as the column reports do, and goes on to the sheet.
TEST_F(LabelSheetsTest, AnEmptyOrganisationFileGetsItsStandInRecordAndThePrintGoesOn) {
    writeSheet(1, "Prazna", 0);
    writeLabel("Čavlović Đurđa");
    startProcedure([] { ETIKETE11(1, 0, 0); });
    ASSERT_TRUE(message("nema ni jedan stupac ili red naljepnica"));
    answer("OK");
    idle();
    shell::TableUse organisation(KOR, 1, shell::TableUse::OpenOnly{});
    ASSERT_EQ(KOR.records(), 1);
    KOR.set();
    ASSERT_TRUE(KOR.next());
    EXPECT_EQ(rt::trim(KOR->NAZIV.view()), "REPORT");
}

TEST_F(LabelSheetsTest, ThePrintDialogShowsTheChosenSheetAndSaysThatTheBufferIsEmpty) {
    writeSheet(1, "A4 3x8");
    writeSheet(2, "A4 2x7");
    {
        shell::TableUse labels(ETIKETE, 1, shell::TableUse::OpenOnly{});
        shell::TableUse organisation(KOR, 1, shell::TableUse::OpenOnly{});
        KOR.clear();
        KOR->NAZIV = "Zavod";
        ASSERT_TRUE(KOR.add()) << rt::errorText();
    }
    startProcedure(ETIKETEARTIKLI1);
    const auto dialog = window("Naljepnice");
    ASSERT_NE(dialog, 0U);
    // The closed drop list shows sheet 1, and a sheet chosen in it is shown with its text.
    EXPECT_EQ(field(dialog, "?VRSTAETIKETA"), "00001  A4 3x8");
    EXPECT_EQ(field(dialog, "?ETK:OPIS"), "A4 3x8");
    type(dialog, "?VRSTAETIKETA", "00002  A4 2x7");
    EXPECT_EQ(field(dialog, "?VRSTAETIKETA"), "00002  A4 2x7");
    EXPECT_EQ(field(dialog, "?ETK:OPIS"), "A4 2x7");
    EXPECT_EQ(selected(dialog, "?VRSTAETIKETA"), 2);
    type(dialog, "?L:POCETNIRED", "2");
    pressIn(dialog, "Ispis");
    ASSERT_TRUE(message("Nema naljepnica za ispis.|Datoteka naljepnica je prazna."));
    answer("OK");
    idle();
    EXPECT_FALSE(isOpen("Naljepnice"));
    EXPECT_FALSE(isOpen("Generating Report"));
    EXPECT_FALSE(isOpen("Preview"));
}

TEST_F(LabelSheetsTest, PrintingWithoutASheetSaysWhereOneIsSetUpAndKeepsTheDialog) {
    writeLabel("Čavlović Đurđa");
    startProcedure(ETIKETEARTIKLI1);
    const auto dialog = window("Naljepnice");
    ASSERT_NE(dialog, 0U);
    EXPECT_EQ(field(dialog, "?VRSTAETIKETA"), "");
    pressIn(dialog, "Ispis");
    ASSERT_TRUE(message("Nije podešena nijedna vrsta naljepnica.|Upišite je pod "
                        "\"Podešavanje ispisa\"."));
    answer("OK");
    idle();
    EXPECT_TRUE(isOpen("Naljepnice"));
    EXPECT_FALSE(isOpen("Generating Report"));
    ui->close(dialog);
    idle();
    EXPECT_FALSE(isOpen("Naljepnice"));
}

} // namespace
} // namespace registerstest
