// Values of imported lists that the reading cannot take as they stand, against a database of
// its own: a "Dao krv" that is neither DA nor NE, a date that does not exist or a birth date
// after today or a text in a date column, each named with its row (and column) by the reading, kept
// as an error through the control pass and never posted nor written to a donor; names, places,
// addresses and codes read without the blanks around them, so that " Horvat" is the donor Horvat.

#include "donations/import/completion.h"
#include "donations/import/control.h"
#include "donations/import/posting.h"
#include "donations/import/reading.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/date.h"
#include "runtime/core/text.h"
#include "tests/donations/import_db_fixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace import_test;

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary);
    out << bytes;
}

// Today for the birth dates: 1 June 2026.
const std::int32_t today = rt::date(6, 1, 2026);

class ImportValuesTest : public ImportDatabaseTest {
protected:
    void SetUp() override {
        ImportDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        sql("insert into naselja (sifranaselja, nazivnaselja, ptt) values (1, 'Zagreb', '10000')");
        sql("insert into ucenjespola (ime, spol) values ('Ana', 'Z'), ('Iva', 'Z'), ('Ema', 'Z')");
        // Horvat Ana born 01.05.1980, A+: the donor of a sheet's row by its key.
        sql("update davatelji set datumr = 65503, krvnagrupa = 'A+' where id = 1");
    }

    rt::FixedClockForTests clock{today};
};

// The tables of the import with the settlements, which the reading looks up.
void openTables() {
    openForImport();
    openAsAWindow(NASELJA);
}

// A row of a sheet for Horvat Ana (donor 1) at the drive of 05.03.2024, whose other cells are
// all correct.
void sheetRow(std::map<std::string, std::string>& cells, int row, const std::string& answer,
              const std::string& donated = "05.03.2024", const std::string& born = "01.05.1980") {
    const std::string n = std::to_string(row);
    cells["B" + n] = donated;
    cells["D" + n] = "Horvat";
    cells["E" + n] = "Ana";
    cells["F" + n] = born;
    cells["H" + n] = "31";
    cells["I" + n] = "A";
    cells["J" + n] = "+";
    cells["N" + n] = "Zagreb";
    cells["O" + n] = answer;
    cells["Q" + n] = "Dom zdravlja";
}

struct StagedRow {
    std::string answer; // POD:DAOKRV
    std::int32_t donated = 0;
    std::int32_t born = 0;
    int error = 0;
    std::string text;
    std::string phone; // POD:TELEFON
};

std::vector<StagedRow> stagedInFileOrder() {
    std::vector<StagedRow> rows;
    PODCSV.set();
    while (PODCSV.next()) {
        rows.push_back({PODCSV->DAOKRV.clipped(), PODCSV->DATUM, PODCSV->DATUMR, PODCSV->GRESKA,
                        PODCSV->OPISGRESKE.clipped(), PODCSV->TELEFON.clipped()});
    }
    return rows;
}

// The reading names what the sheet held; the control pass sees it whole and counts the row as
// faulty; the posting, even when reached, records nothing for it and leaves the donor alone.
TEST_F(ImportValuesTest, ADaoKrvTheReadingNamesWrongIsAnErrorThroughTheControlAndNeverPosted) {
    const struct {
        std::string cell;
        std::string staged; // POD:DAOKRV
    } cases[] = {
        {"DA?", "DA?"},
        {"Dan 2", "Dan 2"},
        {"NEPOZNATO", "NEPOZNATO"},
        {"Ne znam", "Ne znam"},
        {"DA\xA0", "DA\xA0"},
        {"DA\t", "DA\t"},
        {"NE\xA0", "NE\xA0"},
        {"DA" + std::string(40, ' ') + "x", "DA" + std::string(25, ' ') + "..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("[" + c.cell + "]");
        std::map<std::string, std::string> cells;
        sheetRow(cells, 2, c.cell);
        donations::SheetRows sheet;
        std::vector<StagedRow> staged;
        donations::ControlOutcome control;
        donations::StagingTotals totals;
        donations::PostingOutcome posting;
        runner.run([&] {
            openTables();
            sheet = donations::readSheetIntoStaging(blocksOf(cells), 2, 2, {});
            std::string failure;
            ASSERT_TRUE(donations::stageSheetRows(sheet, failure)) << failure;
            control = donations::controlStagedRows({});
            totals = donations::stagingTotals();
            staged = stagedInFileOrder();
            posting = donations::postStagedRows({});
        });
        const std::string text = "Redak 2: dao krv \"" +
                                 std::string(rt::trim(c.cell).substr(0, 30)) + "\" nije DA ni NE";
        ASSERT_EQ(sheet.notes.size(), 1U);
        EXPECT_EQ(sheet.notes[0].text, text);
        ASSERT_EQ(staged.size(), 1U);
        EXPECT_EQ(staged[0].answer, c.staged);
        EXPECT_EQ(staged[0].error, donations::wrongAnswerError);
        EXPECT_EQ(staged[0].text, text);
        EXPECT_EQ(control.faulty, 1);
        EXPECT_FALSE(control.clean());
        EXPECT_EQ(totals.faulty, 1);
        EXPECT_EQ(totals.correct, 0);
        EXPECT_EQ(posting.posted, 0);
        ASSERT_EQ(posting.failures.size(), 1U);
        EXPECT_EQ(posting.failures[0], "Horvat Ana (1): dao krv nije DA ni NE, pokrenite kontrolu");
        EXPECT_EQ(value("select count(*) from evidencija"), "0");
        EXPECT_EQ(donor(1), "10|20|81600|81700|040555|091000|Stara 5");
    }
    // The same row with DA is clean and posted.
    std::map<std::string, std::string> cells;
    sheetRow(cells, 2, " da ");
    donations::ControlOutcome control;
    donations::PostingOutcome posting;
    runner.run([&] {
        openTables();
        auto sheet = donations::readSheetIntoStaging(blocksOf(cells), 2, 2, {});
        std::string failure;
        ASSERT_TRUE(donations::stageSheetRows(sheet, failure)) << failure;
        control = donations::controlStagedRows({});
        posting = donations::postStagedRows({});
    });
    EXPECT_TRUE(control.clean());
    EXPECT_EQ(posting.posted, 1);
    EXPECT_EQ(value("select count(*) from evidencija where id_davatelja = 1"), "1");
}

struct DateCase {
    const char* donated;
    const char* born;
    // The error of the row after the reading and the control pass (empty: none) and the
    // dates staged (-1: unread).
    const char* error;
    std::int32_t stagedDonated;
    std::int32_t stagedBorn;
};

// A day that its month lacks is never carried into the next month, a birth date after today is
// refused, each named with its row, column and value; the staged date is none that a donor or
// a donation could take.
const DateCase dateCases[] = {
    {"05.03.2024", "01.05.1980", "", 81517, 65503},
    {"05.03.2024", "", "", 81517, 0},
    {"05.03.2024", "31.04.1980", "datum rođenja \"31.04.1980\" nije datum koji postoji", 81517, -1},
    {"05.03.2024", "45.13.1980", "datum rođenja \"45.13.1980\" nije datum koji postoji", 81517, -1},
    {"05.03.2024", "29.02.2023", "datum rođenja \"29.02.2023\" nije datum koji postoji", 81517, -1},
    {"05.03.2024", "01.01.2099", "datum rođenja \"01.01.2099\" je u budućnosti", 81517, -1},
    {"05.03.2024", "31.12.9999", "datum rođenja \"31.12.9999\" je u budućnosti", 81517, -1},
    {"05.03.2024", "02.06.2026", "datum rođenja \"02.06.2026\" je u budućnosti", 81517, -1},
    // A text in the column of the birth date is no date, and never a value of another column.
    {"05.03.2024", "abc", "datum rođenja \"abc\" nije datum koji postoji", 81517, -1},
    {"05.03.2024", "1980", "datum rođenja \"1980\" nije datum koji postoji", 81517, -1},
    {"05.03.2024", "091 234 567", "datum rođenja \"091 234 567\" nije datum koji postoji", 81517,
     -1},
    {"31.04.2024", "", "datum davanja \"31.04.2024\" nije datum koji postoji", -1, 0},
};

// The rows of a CSV list (columns 1 and 10) and of a sheet (cells B and F) with the dates of
// the table, for Horvat Ana with a valid OIB.
TEST_F(ImportValuesTest, ADateThatDoesNotExistOrABirthDateAfterTodayIsAnErrorOfItsRowAndColumn) {
    sql("update davatelji set oib = 69403815878 where id = 1");
    std::string list;
    std::map<std::string, std::string> cells;
    int row = 1;
    for (const DateCase& c : dateCases) {
        list += std::string(c.donated) + ",Dom zdravlja,69403815878,\"Horvat, Ana\",,,Zagreb,,," +
                c.born + ",31,\r\n";
        sheetRow(cells, ++row, "DA", c.donated, c.born);
    }
    writeFile("lista.csv", list);
    for (const bool sheet : {false, true}) {
        SCOPED_TRACE(sheet ? "sheet" : "csv");
        std::vector<std::string> notes;
        std::vector<StagedRow> read;
        std::vector<StagedRow> controlled;
        donations::PostingOutcome posting;
        int overwritten = 0;
        runner.run([&] {
            openTables();
            donations::emptyStaging();
            if (sheet) {
                auto rows = donations::readSheetIntoStaging(blocksOf(cells), 2, row, {});
                std::string failure;
                ASSERT_TRUE(donations::stageSheetRows(rows, failure)) << failure;
                for (const auto& note : rows.notes) {
                    notes.push_back(note.text);
                }
            } else {
                for (const auto& note : donations::readCsvList("lista.csv", {}).notes) {
                    notes.push_back(note.text);
                }
            }
            read = stagedInFileOrder();
            donations::controlStagedRows({});
            controlled = stagedInFileOrder();
            overwritten = donations::overwriteDonorData(
                [](const std::string& text) { ADD_FAILURE() << text; });
            posting = donations::postStagedRows({});
        });
        ASSERT_EQ(read.size(), std::size(dateCases));
        ASSERT_EQ(controlled.size(), std::size(dateCases));
        std::vector<std::string> expectedNotes;
        for (std::size_t i = 0; i < std::size(dateCases); ++i) {
            const DateCase& c = dateCases[i];
            SCOPED_TRACE(std::string(c.donated) + " " + c.born);
            const std::string line = std::to_string(sheet ? i + 2 : i + 1);
            const bool donationWrong = c.stagedDonated == -1;
            const std::string column =
                sheet ? (donationWrong ? "B" : "F") : (donationWrong ? "1" : "10");
            const std::string text =
                *c.error ? "Redak " + line + ", stupac " + column + ": " + cp(c.error) : "";
            if (*c.error) {
                expectedNotes.push_back(text);
            }
            EXPECT_EQ(read[i].donated, c.stagedDonated);
            EXPECT_EQ(read[i].born, c.stagedBorn);
            EXPECT_EQ(read[i].error, *c.error ? donations::wrongDateError : 0);
            EXPECT_EQ(read[i].text, text);
            EXPECT_EQ(read[i].phone, "");
            if (*c.error) {
                EXPECT_EQ(controlled[i].error, donations::wrongDateError);
                EXPECT_EQ(controlled[i].text, text);
            } else {
                EXPECT_NE(controlled[i].error, donations::wrongDateError) << controlled[i].text;
            }
        }
        EXPECT_EQ(notes, expectedNotes);
        // Only the rows with dates that exist were posted; no donor took an unread or future
        // birth date.
        EXPECT_GT(overwritten, 0);
        EXPECT_EQ(posting.posted, 1) << ::testing::PrintToString(posting.failures);
        EXPECT_EQ(value("select count(*) from evidencija where datum = 81517 and datumr >= 0"),
                  "1");
        const std::string birth = value("select datumr from davatelji where id = 1");
        EXPECT_EQ(birth, "65503");
        sql("delete from evidencija");
    }
}

// A staged birth date after today that came by another way than the reading (a row form, an
// older staging file) is an error of the control pass.
TEST_F(ImportValuesTest, AStagedBirthDateAfterTodayIsAnErrorOfTheControlPass) {
    std::vector<StagedRow> controlled;
    runner.run([&] {
        openTables();
        donations::emptyStaging();
        stage(1, 81517, 31);
        PODCSV->DATUMR = rt::date(1, 1, 2099);
        ASSERT_TRUE(PODCSV.put());
        donations::controlStagedRows({});
        controlled = stagedInFileOrder();
    });
    ASSERT_EQ(controlled.size(), 1U);
    EXPECT_EQ(controlled[0].error, donations::wrongDateError);
    EXPECT_EQ(controlled[0].text, cp("Datum rođenja 01.01.2099 je u budućnosti"));
}

// A donor found by a list line without a blood group takes the line's group; when the server
// refuses that write, the line tells it (the line is staged all the same), and the donor keeps
// his row as it was.
TEST_F(ImportValuesTest, ABloodGroupThatCannotBeWrittenToTheDonorIsTold) {
    sql("insert into davatelji (id, prezime, ime, spol, datumr, mjesto, adresa, krvnagrupa) "
        "values (5, 'Juric', 'Marko', 'M', 65503, 'Zagreb', 'Stara 5', '')");
    sql("create trigger no_group before update on davatelji for each row if new.id = 5 then "
        "signal sqlstate '45000' set message_text = 'odbijeno'; end if");
    writeFile("lista.csv", "05.03.2024,Dom zdravlja,,\"Juric, Marko\",Stara 5,,Zagreb,,,"
                           "01.05.1980,1,A+\r\n");
    donations::ReadOutcome read;
    runner.run([&] {
        openTables();
        donations::emptyStaging();
        read = donations::readCsvList("lista.csv", {});
    });
    EXPECT_EQ(read.staged, 1);
    ASSERT_EQ(read.notes.size(), 1U);
    const std::string note = rt::cp1250ToUtf8(read.notes[0].text);
    EXPECT_EQ(note.rfind("Redak 1: krvna grupa davatelja 5 nije upisana: ", 0), 0U) << note;
    EXPECT_NE(note.find("odbijeno"), std::string::npos) << note;
    EXPECT_EQ(value("select krvnagrupa from davatelji where id = 5"), "");
}

// Names, places, addresses, the site and the codes of a list are read without the blanks
// around them: " Horvat" with the same first name, birth date and group is the donor Horvat
// Ana; a new donor written once with blanks and once without becomes one donor, in a new
// settlement of the name without blanks.
TEST_F(ImportValuesTest, BlanksAroundTheValuesOfAListAreDropped) {
    writeFile("lista.csv",
              " 05.03.2024 ,  Dom zdravlja ,,\" Horvat ,  Ana \",  Stara 5 ,,  Zagreb ,  040555 ,"
              " 091000 , 01.05.1980 ,31, A+ \r\n"
              "05.03.2024,Dom zdravlja,,\"  Babic , Ema\",  Ilica 1 ,,  Split ,,,,1,\r\n"
              "05.03.2024,Dom zdravlja,,\"Babic, Ema\",Ilica 1,,Split,,,,1,\r\n"
              // Blanks before an opening quote: the quoted name is one field.
              "05.03.2024, Dom zdravlja, ,  \"Babic, Ema\", Ilica 1, , Split, , , , 1,\r\n");
    std::vector<std::string> staged;
    std::vector<std::string> failures;
    int created = -1;
    runner.run([&] {
        openTables();
        donations::emptyStaging();
        donations::readCsvList("lista.csv", {});
        PODCSV.set();
        while (PODCSV.next()) {
            staged.push_back(PODCSV->PREZIME.clipped() + "|" + PODCSV->IME.clipped() + "|" +
                             PODCSV->ADRESA.clipped() + "|" + PODCSV->MJESTO.clipped() + "|" +
                             PODCSV->NAZIVDAVALISTA.clipped() + "|" + PODCSV->TELEFON.clipped() +
                             "|" + PODCSV->MOBITEL.clipped() + "|" + PODCSV->KGRUPA.clipped() +
                             "|" + std::to_string(PODCSV->IDDAVATELJA) + "|" +
                             std::to_string(PODCSV->SIFDAVALISTA) + "|" +
                             std::to_string(PODCSV->IDAKCIJE));
        }
        const auto report = [&](const std::string& failure) { failures.push_back(failure); };
        donations::controlStagedRows({});
        donations::createSettlements(report);
        donations::linkSettlements(report);
        donations::controlStagedRows({});
        created = donations::createDonors(report);
    });
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
    EXPECT_EQ(staged, (std::vector<std::string>{
                          "Horvat|Ana|Stara 5|Zagreb|Dom zdravlja|040555|091000|A+|1|3|1",
                          "Babic|Ema|Ilica 1|Split|Dom zdravlja||||0|3|1",
                          "Babic|Ema|Ilica 1|Split|Dom zdravlja||||0|3|1",
                          "Babic|Ema|Ilica 1|Split|Dom zdravlja||||0|3|1"}));
    EXPECT_EQ(created, 1);
    EXPECT_EQ(rows("select concat_ws('|', prezime, ime, adresa, mjesto) from davatelji "
                   "where id > 2",
                   1),
              (std::vector<std::vector<std::string>>{{"Babic|Ema|Ilica 1|Split"}}));
    EXPECT_EQ(value("select group_concat(nazivnaselja order by sifranaselja) from naselja"),
              "Zagreb,Split");
}

} // namespace
