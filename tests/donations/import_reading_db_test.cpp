// Reading lists whose lines are faulty or written in UTF-8, against a database of its own: a
// total that is no whole number in its range stays an error of its line through the control
// pass and never reaches the donor's counts; a quote that a line does not close is reported
// with the line's number and does not swallow the next line; a list in UTF-8, with or without
// the byte order mark, is staged in Windows-1250.

#include "donations/import/completion.h"
#include "donations/import/control.h"
#include "donations/import/posting.h"
#include "donations/import/reading.h"
#include "runtime/core/text.h"
#include "tests/donations/import_db_fixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace import_test;

void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary);
    out << bytes;
}

// The staged rows in the order of the file: surname, total, error code and text.
std::vector<std::string> stagedRows() {
    std::vector<std::string> rows;
    PODCSV.set();
    while (PODCSV.next()) {
        rows.push_back(PODCSV->PREZIME.clipped() + "|" + std::to_string(PODCSV->BROJ) + "|" +
                       std::to_string(PODCSV->GRESKA) + "|" + PODCSV->OPISGRESKE.clipped());
    }
    return rows;
}

// Horvat Ana (donor 1) with three totals that are none, Kovac Iva (donor 2) with a total that
// is none, a line whose quote is never closed and, after it, a good line that the quote must
// not swallow, a blank line and a line without a surname.
const std::string faultyList =
    "05.03.2024,Dom zdravlja,,\"Horvat, Ana\",,,,,,,99999999999999999999,\r\n"
    "05.03.2024,Dom zdravlja,,\"Horvat, Ana\",,,,,,,2x5,\r\n"
    "05.03.2024,Dom zdravlja,,\"Kovac, Iva\",,,,,,,-1,\r\n"
    "05.03.2024,Dom zdravlja,,\"Babic, Ema,Zagreb,,,,,,,3,\r\n"
    "05.03.2024,Dom zdravlja,,\"Kovac, Iva\",,,,,,,12,\r\n"
    "\r\n"
    "05.03.2024,Dom zdravlja,,\", Nitko\",,,,,,,,\r\n";

TEST_F(ImportDatabaseTest, FaultyLinesAreNamedByTheirNumbersAndNeverReachTheCounts) {
    writeFile("lista.csv", faultyList);
    donations::ReadOutcome read;
    std::vector<std::string> staged;
    std::vector<std::string> controlled;
    donations::ControlOutcome control;
    donations::PostingOutcome posting;
    std::vector<std::string> carriedNotes;
    runner.run([&] {
        openForImport();
        read = donations::readCsvList("lista.csv", {});
        staged = stagedRows();
        control = donations::controlStagedRows({});
        controlled = stagedRows();
        // Whatever the window offers, neither the posting nor the count corrections take a
        // total that is none.
        posting = donations::postStagedRows({});
        donations::setCarriedCounts(carriedNotes);
        donations::overwriteDonorCounts([](const std::string& text) { ADD_FAILURE() << text; });
        donations::setRecordCounts();
    });
    EXPECT_EQ(read.read, 7);
    EXPECT_EQ(read.staged, 4);
    EXPECT_EQ(read.blank, 1);
    const std::string range = " nije cijeli broj od 0 do 65535";
    const std::vector<std::string> notes{
        "Redak 1: broj davanja \"99999999999999999999\"" + range,
        "Redak 2: broj davanja \"2x5\"" + range,
        "Redak 3: broj davanja \"-1\"" + range,
        "Redak 4: navodnik nije zatvoren, redak nije upisan",
        "Redak 7: nema prezimena, redak nije upisan",
    };
    std::vector<std::string> noted;
    for (const auto& note : read.notes) {
        noted.push_back(note.text);
    }
    EXPECT_EQ(noted, notes);
    EXPECT_EQ(staged,
              (std::vector<std::string>{"Horvat|-1|6|" + notes[0], "Horvat|-1|6|" + notes[1],
                                        "Kovac|-1|6|" + notes[2], "Kovac|12|0|"}));
    // The control pass keeps the line's number in the error of each such row.
    EXPECT_EQ(control.faulty, 4);
    ASSERT_EQ(controlled.size(), 4U);
    EXPECT_EQ(controlled[0], "Horvat|-1|6|" + notes[0]);
    EXPECT_EQ(controlled[1], "Horvat|-1|6|" + notes[1]);
    EXPECT_EQ(controlled[2], "Kovac|-1|6|" + notes[2]);
    EXPECT_EQ(controlled[3].rfind("Kovac|12|3|", 0), 0U) << controlled[3];

    const std::string message = donations::readingMessage(read);
    EXPECT_EQ(message.rfind(cp("Prijepis je završen. | Upisano: 7|U podatke za uvoz dodano: 4 od "
                               "7|Praznih redaka: 1|Redak 1: "),
                            0),
              0U)
        << message;
    EXPECT_NE(message.find("|Redak 4: navodnik nije zatvoren"), std::string::npos);

    EXPECT_EQ(posting.posted, 1);
    ASSERT_EQ(posting.failures.size(), 3U);
    EXPECT_EQ(posting.failures[0],
              "Horvat Ana (1): broj davanja nije ispravan, pokrenite kontrolu");
    ASSERT_EQ(carriedNotes.size(), 3U);
    // Donor 1 keeps its 10 carried and 20 recorded donations.
    EXPECT_EQ(donor(1), "10|20|81600|81700|040555|091000|Stara 5");
    EXPECT_EQ(value("select group_concat(concat(id_davatelja, ':', brdavanja)) from evidencija"),
              "2:12");
    EXPECT_EQ(value("select concat(brojdarivanjado, '|', brojdavanja) from davatelji where id = 2"),
              "0|12");
}

// A total that the row form leaves out of range is an error of the control pass as well.
TEST_F(ImportDatabaseTest, ATotalOutOfRangeFromTheRowFormFailsTheControlPass) {
    std::vector<std::string> controlled;
    runner.run([&] {
        openForImport();
        stage(1, 81517, 99999);
        donations::controlStagedRows({});
        controlled = stagedRows();
    });
    ASSERT_EQ(controlled.size(), 1U);
    EXPECT_EQ(
        controlled[0].rfind("Horvat|99999|6|Broj davanja 99999 nije cijeli broj od 0 do 65535", 0),
        0U)
        << controlled[0];
}

// A spreadsheet's total is read by the same rule, the row named by its number in the sheet.
TEST_F(ImportDatabaseTest, ASheetRowsFaultyTotalNamesItsRow) {
    donations::SheetRows sheet;
    runner.run([&] {
        openForImport();
        sheet = donations::readSheet(blocksOf({{"D5", "Horvat"},
                                               {"E5", "Ana"},
                                               {"H5", "2x5"},
                                               {"O5", "DA"},
                                               {"D6", "Kovac"},
                                               {"H6", "7"},
                                               {"O6", "DA"},
                                               {"E7", "Bez prezimena"}}),
                                     5, 8, {});
        sheet.donors.fill(sheet.rows);
    });
    ASSERT_EQ(sheet.rows.size(), 2U);
    EXPECT_EQ(sheet.rows[0].BROJ, -1);
    EXPECT_EQ(sheet.rows[0].GRESKA, 6);
    EXPECT_EQ(sheet.rows[1].BROJ, 7);
    EXPECT_EQ(sheet.rows[1].GRESKA, 0);
    ASSERT_EQ(sheet.notes.size(), 2U);
    EXPECT_EQ(sheet.notes[0].text, "Redak 5: broj davanja \"2x5\" nije cijeli broj od 0 do 65535");
    EXPECT_EQ(sheet.notes[1].text, "Redak 7: nema prezimena, redak nije upisan");
    EXPECT_EQ(sheet.blank, 1);
    EXPECT_EQ(sheet.read, 4);
}

// "Dao krv" of a sheet's row is DA or NE whatever its case and the blanks around it; anything
// else stays an error of its row through the control pass, and the posting counts only DA as a
// donation.
TEST_F(ImportDatabaseTest, ASheetsDaoKrvIsDaOrNeWhateverItsCaseAndAnythingElseIsAnErrorOfItsRow) {
    const struct {
        const char* cell;
        const char* staged; // POD:DAOKRV after the reading
        bool wrong;
    } cases[] = {
        {"DA", "DA", false}, {"da", "DA", false},    {" Da ", "DA", false}, {"NE", "NE", false},
        {"ne", "NE", false}, {"Ne", "NE", false},    {" nE", "NE", false},  {"", "", true},
        {"X", "X", true},    {"Nije", "Nije", true},
    };
    std::map<std::string, std::string> cells;
    std::int32_t row = 2;
    for (const auto& c : cases) {
        const std::string n = std::to_string(row++);
        cells["B" + n] = "05.03.2024"; // a donation's date, which a row may not lack
        cells["D" + n] = "Horvat";
        cells["E" + n] = "Ana";
        cells["H" + n] = "3";
        cells["O" + n] = c.cell;
    }
    donations::SheetRows sheet;
    std::vector<std::string> controlled;
    runner.run([&] {
        openForImport();
        donations::emptyStaging();
        sheet = donations::readSheet(blocksOf(cells), 2, row - 1, {});
        std::string failure;
        ASSERT_TRUE(donations::stageSheetRows(sheet, failure)) << failure;
        donations::controlStagedRows({});
        PODCSV.set();
        while (PODCSV.next()) {
            controlled.push_back(PODCSV->DAOKRV.clipped() + "|" + PODCSV->OPISGRESKE.clipped() +
                                 "|" + std::to_string(PODCSV->GRESKA));
        }
    });
    ASSERT_EQ(sheet.rows.size(), std::size(cases));
    ASSERT_EQ(controlled.size(), std::size(cases));
    std::vector<std::string> notes;
    for (const auto& note : sheet.notes) {
        notes.push_back(note.text);
    }
    std::vector<std::string> expectedNotes;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(std::string("[") + cases[i].cell + "]");
        const std::string line = "Redak " + std::to_string(i + 2) + ": ";
        const bool wrong = cases[i].wrong;
        EXPECT_EQ(sheet.rows[i].DAOKRV.clipped(), cases[i].staged);
        EXPECT_EQ(sheet.rows[i].GRESKA, wrong ? donations::wrongAnswerError : 0);
        // The control pass finds no settlement, site or drive in this sheet; the wrong answer
        // is the last check, so its error stands, with the row's number.
        if (wrong) {
            const std::string text =
                line + "dao krv \"" + std::string(rt::trim(cases[i].cell)) + "\" nije DA ni NE";
            expectedNotes.push_back(text);
            EXPECT_EQ(controlled[i], std::string(cases[i].staged) + "|" + text + "|7");
        } else {
            EXPECT_EQ(controlled[i].rfind(std::string(cases[i].staged) + "|", 0), 0U)
                << controlled[i];
            EXPECT_EQ(controlled[i].substr(controlled[i].size() - 2), "|5") << controlled[i];
        }
    }
    EXPECT_EQ(notes, expectedNotes);
}

// A staged "ne" in any case is a refusal when posted: the donor's count stays, the record says
// refused; "da" is a donation.
TEST_F(ImportDatabaseTest, APostedNeInAnyCaseIsARefusal) {
    const struct {
        const char* answer;
        const char* refused; // EVI:PRISTUPODBIJEN
        int recorded;        // DA:BROJDAVANJA after the posting
    } cases[] = {{"NE", "DA", 0}, {"ne", "DA", 0}, {"Ne", "DA", 0}, {"da", "NE", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        sql("delete from evidencija");
        sql("update davatelji set brojdavanja = 0 where id = 2");
        donations::PostingOutcome outcome;
        runner.run([&] {
            openForImport();
            donations::emptyStaging();
            stage(2, 81517, 1, {}, 1, "Kovac");
            PODCSV->DAOKRV = c.answer;
            ASSERT_TRUE(PODCSV.put());
            outcome = donations::postStagedRows({});
        });
        EXPECT_EQ(outcome.posted, 1);
        EXPECT_EQ(value("select pristupodbijen from evidencija where id_davatelja = 2"), c.refused);
        EXPECT_EQ(value("select brojdavanja from davatelji where id = 2"),
                  std::to_string(c.recorded));
    }
}

// A list saved in UTF-8, with the byte order mark or without it, is staged as it reads: the
// letters in Windows-1250, the first date whole.
TEST_F(ImportDatabaseTest, AListInUtf8IsStagedInWindows1250) {
    const std::string line =
        "05.03.2024,Dom zdravlja,,\"Šušnjić, Đurđa\",Ulica 1,,Čakovec,,,,3,A+\r\n";
    for (const std::string mark : {"\xEF\xBB\xBF", ""}) {
        writeFile("lista.csv", mark + line);
        std::string row;
        runner.run([&] {
            openForImport();
            donations::emptyStaging();
            donations::readCsvList("lista.csv", {});
            PODCSV.set();
            ASSERT_TRUE(PODCSV.next());
            row = PODCSV->PREZIME.clipped() + "|" + PODCSV->IME.clipped() + "|" +
                  PODCSV->MJESTO.clipped() + "|" + std::to_string(PODCSV->DATUM) + "|" +
                  std::to_string(PODCSV->BROJ) + "|" + std::to_string(PODCSV->IDAKCIJE);
        });
        EXPECT_EQ(row, cp("Šušnjić|Đurđa|Čakovec|81517|3|1")) << mark.size();
    }
}

} // namespace
