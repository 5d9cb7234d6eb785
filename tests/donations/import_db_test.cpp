// The steps of the import that write to the database, run on a procedure thread against a
// database of their own: new numbers taken by another workstation meanwhile, the posting of
// staged rows (contact data, dates, a list without totals, a cancelled posting) and the control
// pass over an empty staging file.

#include "donations/import/completion.h"
#include "donations/import/control.h"
#include "donations/import/posting.h"
#include "donations/import/posting_batch.h"
#include "donations/import/reading.h"
#include "runtime/automation/cell_address.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/date.h"
#include "runtime/data/odbc/owner.h"
#include "services/datamodel/datamodel_files.h"
#include "services/donor_rules/row_numbers.h"
#include "tests/donations/import_db_fixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <map>

namespace {

using namespace import_test;

TEST_F(ImportDatabaseTest, ANumberTakenMeanwhileIsReadAgainAndTheNextOneTaken) {
    std::vector<std::int32_t> numbers;
    bool clashed = true;
    runner.run([&] {
        openAsAWindow(AKCIJE);
        openAsAWindow(QXSELECT);
        services::RowNumbers next(AKCIJE, "AKC:ID");
        AKCIJE.clear();
        AKCIJE->DATUM = 81518;
        ASSERT_TRUE(next.add()) << rt::errorText();
        numbers.push_back(AKCIJE->ID);
        // Another workstation adds the next number.
        sql("insert into akcije (id, opis, datum) values (3, 'Druga', 81519)");
        AKCIJE.clear();
        AKCIJE->DATUM = 81520;
        ASSERT_TRUE(next.add(numbers.back() + 1)) << rt::errorText();
        numbers.push_back(AKCIJE->ID);

        // A clash of another unique key is no taken number: no endless retries.
        openAsAWindow(DAVALISTA);
        services::RowNumbers sites(DAVALISTA, "DAV:ID");
        DAVALISTA.clear();
        DAVALISTA->NAZIV = "Dom zdravlja";
        clashed = !sites.add() && rt::errorCode() == 40;
    });
    EXPECT_EQ(numbers, (std::vector<std::int32_t>{2, 4}));
    EXPECT_TRUE(clashed);
    EXPECT_EQ(value("select count(*) from davalista"), "1");
}

TEST_F(ImportDatabaseTest, PostingKeepsTheLaterDateAndTheDonorsDataThatTheRowLacks) {
    // The donor's last donation is stored, later than the row's.
    sql("insert into evidencija (id, id_davatelja, datum, id_akcije, pristupodbijen) values "
        "(50, 1, 81600, 7, 'NE')");
    donations::PostingOutcome outcome;
    runner.run([&] {
        openForImport();
        stage(1, 81517, 30);         // older than the donor's last donation, no phone
        stage(2, 81517, 0, "01222"); // a list without totals
        outcome = donations::postStagedRows({});
    });
    EXPECT_EQ(outcome.posted, 2);
    EXPECT_TRUE(outcome.failures.empty());
    // 10/20 with the total 30: 9 carried, 21 recorded; the later stored donation stays the
    // last, the ban 4 months from it.
    EXPECT_EQ(donor(1), "9|21|81600|81723|040555|091000|Stara 5");
    // A total of 0 adds the one donation; the ban runs 4 months from 05.03.2024.
    EXPECT_EQ(donor(2), "0|1|81517|81639|01222||");
}

// The posting reads of its donors only what it uses: the columns it does not read stay as
// they were, NULLs included.
TEST_F(ImportDatabaseTest, PostingLeavesTheDonorsOtherColumnsAsTheyWere) {
    sql("update davatelji set mb = 1234567890123, oib = 12345678903, datumr = 60000, "
        "krvnagrupa = 'A+', rh = '+', napomena = 'Napomena', email = 'ana@example.org', "
        "aktivan = 'D', nazivorganizacije = 'Tvornica', mjestoorganizacije = 'Zagreb', "
        "datumupisa = 70000, nesaljidopisnicu = 1, idp = 7, xsta = 8 where id = 1");
    const std::string others =
        "select concat_ws('|', mb, ifnull(oib, 'NULL'), prezime, ime, datumr, krvnagrupa, rh, "
        "napomena, email, aktivan, nazivorganizacije, mjestoorganizacije, datumupisa, "
        "nesaljidopisnicu, idp, xsta) from davatelji where id = ";
    const std::string before1 = value(others + "1");
    const std::string before2 = value(others + "2");
    donations::PostingOutcome outcome;
    runner.run([&] {
        openForImport();
        stage(1, 81517, 30, "01444");
        stage(2, 81517, 0);
        outcome = donations::postStagedRows({});
    });
    EXPECT_EQ(outcome.posted, 2);
    EXPECT_EQ(value(others + "1"), before1);
    EXPECT_EQ(value(others + "2"), before2);
    EXPECT_NE(before2.find("NULL"), std::string::npos);
    // Dates by the donor's donations: the row's is the only one.
    EXPECT_EQ(donor(1), "9|21|81517|81639|01444|091000|Stara 5");
    // The donation carries the donor's organisation.
    EXPECT_EQ(value("select organizacija from evidencija where id_davatelja = 1"), "Tvornica");
}

TEST_F(ImportDatabaseTest, ACancelledPostingStopsAfterTheRowInHand) {
    donations::PostingOutcome outcome;
    runner.run([&] {
        openForImport();
        stage(1, 81517, 30);
        stage(2, 81517, 1);
        outcome = donations::postStagedRows([] { return false; });
    });
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(outcome.posted, 1);
    EXPECT_EQ(value("select count(*) from evidencija"), "1");
    EXPECT_NE(donations::postingMessage(outcome).find("Upis je prekinut."), std::string::npos);
}

// Rows are posted many at a time; a row that the database refuses sends its batch back to the
// row-by-row posting: that row is reported as it always was, the others are posted.
TEST_F(ImportDatabaseTest, ARefusedRowOfABatchIsReportedAndTheOthersArePosted) {
    sql("insert into davatelji (id, prezime, ime, spol) values (3, 'Babic', 'Ema', 'Z')");
    sql("create trigger odbij_davanje before insert on evidencija for each row "
        "set new.id = if(new.id_davatelja = 1, null, new.id)");
    donations::PostingOutcome outcome;
    runner.run([&] {
        openForImport();
        stage(3, 81517, 1);
        stage(1, 81517, 30, "01777");
        stage(2, 81517, 1);
        outcome = donations::postStagedRows({});
    });
    EXPECT_EQ(outcome.posted, 2);
    ASSERT_EQ(outcome.failures.size(), 1U);
    EXPECT_EQ(outcome.failures.front().rfind("Horvat Ana (1): ", 0), 0U)
        << outcome.failures.front();
    EXPECT_EQ(donor(1), "10|20|81600|81700|040555|091000|Stara 5");
    EXPECT_EQ(donor(2), "0|1|81517|81639|||");
    EXPECT_EQ(value("select group_concat(id_davatelja order by id_davatelja) from evidencija"),
              "2,3");
    EXPECT_NE(donations::postingMessage(outcome).find("Nije upisano: 1"), std::string::npos);
}

// Within one batch a donor named by two rows sees the first row's change, a row named twice is
// posted once, and the award rows of the totals reached are marked or reported.
TEST_F(ImportDatabaseTest, RowsOfOneBatchFollowEachOtherAsTheyWouldOneByOne) {
    sql("insert into akcije (id, opis, datum, opis_davalista) values (2, 'Druga', 81600, "
        "'Dom zdravlja')");
    sql("insert into katpriznanja (id, opis, spol, min) values (1, 'prvo', 'Z', 1), "
        "(2, 'drugo', 'Z', 2)");
    sql("insert into evidencijapriznanja (id, id_davatelja, kategorija, primiopriznanje) "
        "values (1, 2, 2, 'XX')");
    donations::PostingOutcome outcome;
    runner.run([&] {
        openForImport();
        stage(2, 81600, 2, "01333", 2);
        stage(2, 81517, 1, "01222", 1);
        stage(2, 81517, 1, "01999", 1); // the same donation again
        outcome = donations::postStagedRows({});
    });
    EXPECT_EQ(outcome.posted, 2);
    EXPECT_EQ(outcome.skipped, 1);
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_EQ(outcome.awarded, 1);
    ASSERT_EQ(outcome.notices.size(), 1U);
    EXPECT_EQ(outcome.notices.front().rfind("Ne postoji u evidenciji davatelj: 2 Kovac Iva.", 0),
              0U)
        << outcome.notices.front();
    // Rows in the staged order: the later date stays, the second row's phone is the last taken.
    EXPECT_EQ(donor(2), "0|1|81600|81723|01222||");
    EXPECT_EQ(value("select group_concat(concat(id, ':', id_akcije, ':', brdavanja) order by id) "
                    "from evidencija"),
              "1:2:2,2:1:1");
    EXPECT_EQ(value("select primiopriznanje from evidencijapriznanja where id = 1"), "NE");
}

// The rows are posted in the order of the staging file's surname key whatever order they were
// staged in: the Croatian letters in their places, case ignored, equal surnames as staged.
TEST_F(ImportDatabaseTest, RowsArePostedInTheOrderOfTheSurnameKey) {
    const std::vector<std::string> surnames{cp("Žagar"), "horvat",    cp("Čop"), "Horvat",
                                            cp("Anić"),  cp("ćosić"), "Zec",     "cop",
                                            "HORVAT",    cp("Đurić")};
    sql("insert into davatelji (id, prezime, ime, spol) select 100 + seq, concat('D', seq), "
        "'Ime', 'M' from seq_1_to_10");
    std::string keyOrder;
    std::string stagedOrder;
    donations::PostingOutcome outcome;
    runner.run([&] {
        openForImport();
        for (std::size_t i = 0; i < surnames.size(); ++i) {
            const auto donor = static_cast<std::int32_t>(101 + i);
            stage(donor, 81517, 0, {}, 1, surnames[i]);
            stagedOrder += (i == 0 ? "" : ",") + std::to_string(donor);
        }
        PODCSV.set(POD_KPREZIME);
        while (PODCSV.next()) {
            keyOrder += (keyOrder.empty() ? "" : ",") + std::to_string(PODCSV->IDDAVATELJA);
        }
        outcome = donations::postStagedRows({});
    });
    EXPECT_EQ(outcome.posted, 10);
    ASSERT_NE(keyOrder, stagedOrder);
    EXPECT_EQ(value("select group_concat(id_davatelja order by id) from evidencija"), keyOrder);
    // Anić, cop, Čop, ćosić, Đurić, horvat, Horvat, HORVAT, Zec, Žagar.
    EXPECT_EQ(keyOrder, "105,108,103,106,110,102,104,109,107,101");
}

// A list longer than a batch: donors 1001 to 1000 + count, each with 5 recorded donations,
// staged one row each with the surname "S<number>" (the list's order is the numbers' order).
class LongListPostingTest : public ImportDatabaseTest {
protected:
    static constexpr int donors = 1300;

    void SetUp() override {
        ImportDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        sql("insert into davatelji (id, prezime, ime, spol, brojdavanja) select 1000 + seq, "
            "concat('S', 1000 + seq), 'Ana', 'Z', 5 from seq_1_to_" +
            std::to_string(donors));
    }

    static void stageEveryDonor() {
        for (int d = 1001; d <= 1000 + donors; ++d) {
            stage(d, 81517, 0, {}, 1, "S" + std::to_string(d));
        }
    }

    // Donors whose recorded count is 5 plus their donation records: none posted by halves.
    std::string donorsMatchingTheirRecords() {
        return value("select count(*) from davatelji d where id > 1000 and brojdavanja = 5 + "
                     "(select count(*) from evidencija e where e.id_davatelja = d.id)");
    }
};

// The batches go over two connections at once, and the outcome is the one of posting them one
// after the other: a donor named in three batches gets its rows in the list's order, the
// donation numbers follow the list, and every row is stepped through once.
TEST_F(LongListPostingTest, IsPostedOnTwoConnectionsAsIfBatchFollowedBatch) {
    sql("insert into akcije (id, opis, datum) values (2, 'Ranija', 81400), (3, 'Kasnija', 81600)");
    sql("create table lanes_seen (connection bigint unsigned not null)");
    sql("create trigger see_lane after insert on evidencija for each row "
        "insert into lanes_seen values (connection_id())");
    donations::PostingOutcome outcome;
    int steps = 0;
    runner.run([&] {
        openForImport();
        stageEveryDonor();
        // Donor 1650 also first ("Aa", the first batch) and last ("Zz", the last batch); its
        // own row is in the second batch.
        stage(1650, 81400, 0, "01111", 2, "Aa");
        stage(1650, 81600, 0, "02222", 3, "Zz");
        outcome = donations::postStagedRows([&steps] {
            ++steps;
            return true;
        });
    });
    EXPECT_EQ(outcome.posted, donors + 2);
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_FALSE(outcome.cancelled);
    EXPECT_EQ(steps, donors + 2);
    EXPECT_EQ(value("select count(distinct connection) from lanes_seen"), "2");
    // The last row's phone and drive date, three donations more.
    EXPECT_EQ(donor(1650), "0|8|81600|81723|02222||");
    EXPECT_EQ(donorsMatchingTheirRecords(), std::to_string(donors));
    EXPECT_EQ(value("select count(*) from davatelji where id > 1000 and id <> 1650 and "
                    "datzaddarivanja = 81517 and zabranadarivanjado = 81639"),
              std::to_string(donors - 1));
    // The numbers follow the list: no record numbered after one that comes later in the list.
    const auto place = [](const std::string& t) {
        return "case " + t + ".id_akcije when 2 then 0 when 3 then 9999 else " + t +
               ".id_davatelja end";
    };
    EXPECT_EQ(value("select count(*) from evidencija a join evidencija b on a.id < b.id where " +
                    place("a") + " > " + place("b")),
              "0");
    EXPECT_EQ(value("select max(id) from evidencija"), std::to_string(donors + 2));
}

// A row that the database refuses sends its batch to the row-by-row posting while the other
// connection goes on: that row is reported and its donor left as it was, every other row is
// posted once.
TEST_F(LongListPostingTest, ARefusedRowIsReportedWhileTheOtherConnectionGoesOn) {
    sql("create trigger odbij_davanje before insert on evidencija for each row "
        "set new.id = if(new.id_davatelja = 1700, null, new.id)");
    donations::PostingOutcome outcome;
    runner.run([&] {
        openForImport();
        stageEveryDonor();
        outcome = donations::postStagedRows({});
    });
    EXPECT_EQ(outcome.posted, donors - 1);
    ASSERT_EQ(outcome.failures.size(), 1U);
    EXPECT_EQ(outcome.failures.front().rfind("S1700 Ana (1700): ", 0), 0U)
        << outcome.failures.front();
    EXPECT_EQ(donor(1700), "0|5|0|0|||");
    EXPECT_EQ(value("select count(*) from evidencija where id_davatelja = 1700"), "0");
    EXPECT_EQ(value("select count(distinct id_davatelja) from evidencija"),
              std::to_string(donors - 1));
    EXPECT_EQ(donorsMatchingTheirRecords(), std::to_string(donors));
}

// A cancel stops both connections after the rows in hand: what was posted is whole, the
// outcome counts it, and posting again posts the rest and passes over the rest.
TEST_F(LongListPostingTest, ACancelLeavesWholeRowsAndASecondPostingFinishes) {
    donations::PostingOutcome first;
    donations::PostingOutcome second;
    int steps = 0;
    runner.run([&] {
        openForImport();
        stageEveryDonor();
        // The 100th step falls in the calling thread's first batch, whatever the other
        // connection has done by then.
        first = donations::postStagedRows([&steps] { return ++steps < 100; });
        second = donations::postStagedRows({});
    });
    EXPECT_TRUE(first.cancelled);
    EXPECT_GE(first.posted, 1);
    EXPECT_LE(first.posted, 100 + static_cast<int>(donations::postingBatchRows));
    EXPECT_FALSE(second.cancelled);
    EXPECT_EQ(second.skipped, first.posted);
    EXPECT_EQ(second.posted, donors - first.posted);
    EXPECT_EQ(value("select count(*) from evidencija"), std::to_string(donors));
    EXPECT_EQ(donorsMatchingTheirRecords(), std::to_string(donors));
}

// A spreadsheet's rows read a block at a time, in either direction, and a cancel that stops
// the reading after the row in hand; the reader is never asked for rows outside the range.
TEST_F(ImportDatabaseTest, SheetRowsAreReadInBlocksInEitherDirection) {
    struct Case {
        std::int32_t from;
        std::int32_t to;
        int cancelAfter; // 0: not cancelled
        int read;
        std::int32_t firstRow;
        std::int32_t lastRow;
    };
    for (const Case c :
         {Case{2, 601, 0, 600, 2, 601}, Case{601, 2, 0, 600, 601, 2},
          Case{2, 601, 260, 260, 2, 261}, Case{601, 2, 3, 3, 601, 599}, Case{7, 7, 0, 1, 7, 7}}) {
        std::map<std::string, std::string> cells;
        for (int row = 2; row <= 601; ++row) {
            cells[rt::automation::cellName(row, 4)] = "Prezime" + std::to_string(row);
            cells[rt::automation::cellName(row, 5)] = "Ime";
        }
        const auto all = blocksOf(cells);
        std::int32_t lowest = c.from;
        std::int32_t highest = c.from;
        const donations::SheetBlockReader reader = [&](std::int32_t first, std::int32_t last) {
            lowest = std::min(lowest, first);
            highest = std::max(highest, last);
            return all(first, last);
        };
        int steps = 0;
        std::vector<PodcsvRecord> rows;
        int read = 0;
        bool cancelled = false;
        runner.run([&] {
            openForImport();
            openAsAWindow(NASELJA);
            rows = donations::readSheetRows(
                reader, c.from, c.to, [&] { return ++steps != c.cancelAfter; }, read, cancelled);
        });
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(cancelled, c.cancelAfter != 0);
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.read));
        EXPECT_EQ(rows.front().PREZIME.clipped(), "Prezime" + std::to_string(c.firstRow));
        EXPECT_EQ(rows.back().PREZIME.clipped(), "Prezime" + std::to_string(c.lastRow));
        EXPECT_GE(lowest, std::min(c.from, c.to));
        EXPECT_LE(highest, std::max(c.from, c.to));
    }
}

// The donors of spreadsheet rows are looked up many at a time, compared as a keyed read
// compares: without regard to case, Croatian letters included.
TEST_F(ImportDatabaseTest, SheetRowsFindTheirDonorsAsAKeyedReadWould) {
    sql(cp("insert into davatelji (id, prezime, ime, spol) values (3, 'Đurić', 'Šime', 'M')"));
    const std::map<std::string, std::string> cells{
        {"D2", "HORVAT"}, {"E2", "ana"},   {"D3", cp("đurić")}, {"E3", cp("ŠIME")},
        {"D4", "Horvat"}, {"E4", "Ana"},   {"I4", "A"},         {"J4", "+"},
        {"D5", ""},       {"E5", "Nitko"}, {"D6", "Kovac"},     {"E6", "Iva"}};
    std::vector<PodcsvRecord> rows;
    int read = 0;
    bool cancelled = true;
    runner.run([&] {
        openForImport();
        openAsAWindow(NASELJA);
        rows = donations::readSheetRows(blocksOf(cells), 2, 6, {}, read, cancelled);
    });
    EXPECT_EQ(read, 5);
    EXPECT_FALSE(cancelled);
    std::vector<std::int32_t> donors;
    for (const auto& row : rows) {
        donors.push_back(row.IDDAVATELJA);
    }
    // The row with the blood group A+ names no donor: Ana Horvat has none stored.
    EXPECT_EQ(donors, (std::vector<std::int32_t>{1, 3, 0, 2}));
}

// A long list's donors are looked up many statements at a time while the sheet is read: each
// row still finds its own donor, and the staging file takes the rows in the sheet's order in
// place of those staged before, whether the rows go to it while the sheet is read (as the
// import window reads) or after.
TEST_F(ImportDatabaseTest, ALongListsDonorsAreLookedUpTogetherAndStagedInTheSheetsOrder) {
    constexpr int lastRow = 2301; // rows 2 to 2301: a few lookups' worth
    // Donor 10000 + n is Prezime<n> Ime; every third n has none.
    sql("insert into davatelji (id, prezime, ime, spol) select 10000 + seq, concat('Prezime', "
        "seq), 'Ime', 'M' from seq_1_to_2300 where seq % 3 <> 0");
    std::map<std::string, std::string> cells;
    std::vector<std::string> surnames;  // of the rows staged, in the sheet's order
    std::vector<std::int32_t> expected; // their donors
    for (int row = 2; row <= lastRow; ++row) {
        // Row 700 has no surname and is left out; the last row names the first row's donor.
        const int n = row == lastRow ? 1 : row - 1;
        if (row == 700) {
            continue;
        }
        const std::string surname = "Prezime" + std::to_string(n);
        cells[rt::automation::cellName(row, 4)] = surname;
        cells[rt::automation::cellName(row, 5)] = "Ime";
        surnames.push_back(surname);
        expected.push_back(n % 3 == 0 ? 0 : 10000 + n);
    }
    for (const bool whileReading : {true, false}) {
        SCOPED_TRACE(whileReading ? "staged while reading" : "staged after reading");
        std::vector<PodcsvRecord> rows;
        std::vector<std::pair<std::string, std::int32_t>> staged;
        bool stagedOk = false;
        std::string failure;
        runner.run([&] {
            openForImport();
            openAsAWindow(NASELJA);
            stage(1, 81517, 0, {}, 1, "Ranije");
            auto sheet = whileReading
                             ? donations::readSheetIntoStaging(blocksOf(cells), 2, lastRow, {})
                             : donations::readSheet(blocksOf(cells), 2, lastRow, {});
            stagedOk = donations::stageSheetRows(sheet, failure);
            rows = sheet.rows;
            PODCSV.set();
            while (PODCSV.next()) {
                staged.emplace_back(PODCSV->PREZIME.clipped(), PODCSV->IDDAVATELJA);
            }
        });
        ASSERT_TRUE(stagedOk) << failure;
        ASSERT_EQ(rows.size(), expected.size());
        ASSERT_EQ(staged.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE("staged row " + std::to_string(i));
            EXPECT_EQ(rows[i].IDDAVATELJA, expected[i]);
            EXPECT_EQ(staged[i], std::make_pair(surnames[i], expected[i]));
        }
    }
}

// A reading that is cancelled, or that finds no row, leaves the rows staged before as they
// were, though the rows read went to the staging file while the sheet was read; meanwhile the
// window's own reads of the staging file see the rows staged before.
TEST_F(ImportDatabaseTest, ACancelledOrEmptyReadingLeavesTheStagedRowsAsTheyWere) {
    std::map<std::string, std::string> cells;
    for (int row = 2; row <= 1601; ++row) {
        cells[rt::automation::cellName(row, 4)] = "Prezime" + std::to_string(row);
        cells[rt::automation::cellName(row, 5)] = "Ime";
    }
    std::vector<std::int64_t> seenWhileReading;
    std::vector<std::int64_t> stagedAfter;
    bool cancelled = false;
    runner.run([&] {
        openForImport();
        openAsAWindow(NASELJA);
        stage(1, 81517, 0, {}, 1, "Ranije");
        stage(2, 81517, 0, {}, 1, "Ranije");
        int steps = 0;
        {
            auto sheet = donations::readSheetIntoStaging(blocksOf(cells), 2, 1601, [&] {
                if (++steps % 500 == 0) {
                    seenWhileReading.push_back(PODCSV.records());
                }
                return steps < 1500;
            });
            cancelled = sheet.cancelled;
        }
        stagedAfter.push_back(PODCSV.records());
        // Rows 2000 to 2100 are empty: nothing to stage.
        {
            auto sheet = donations::readSheetIntoStaging(blocksOf(cells), 2000, 2100, {});
            stagedAfter.push_back(static_cast<std::int64_t>(sheet.rows.size()));
        }
        stagedAfter.push_back(PODCSV.records());
    });
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(seenWhileReading, (std::vector<std::int64_t>{2, 2, 2}));
    EXPECT_EQ(stagedAfter, (std::vector<std::int64_t>{2, 0, 2}));
}

// When the lookups' own connections cannot be made (here: the owner names a wrong password
// once the program's tables are open on their connection), each row's donor is looked up on
// the program's connection, with the same result.
TEST_F(ImportDatabaseTest, SheetDonorsAreFoundEvenWhenNoLookupConnectionCanBeMade) {
    sql("insert into davatelji (id, prezime, ime, spol) select 10000 + seq, concat('Prezime', "
        "seq), 'Ime', 'M' from seq_1_to_700 where seq % 2 = 0");
    std::map<std::string, std::string> cells;
    std::vector<std::int32_t> expected;
    for (int row = 2; row <= 701; ++row) {
        const int n = row - 1;
        cells[rt::automation::cellName(row, 4)] = "Prezime" + std::to_string(n);
        cells[rt::automation::cellName(row, 5)] = "Ime";
        expected.push_back(n % 2 == 0 ? 10000 + n : 0);
    }
    const std::string owner = K_DAVATELJI.clipped();
    auto wrong = rt::data::parseOdbcOwner(owner);
    ASSERT_TRUE(wrong);
    const std::string wrongOwner = wrong->dataSource + "," + wrong->user + ",not the password" +
                                   ",database=" + wrong->database;
    std::vector<PodcsvRecord> rows;
    runner.run([&] {
        openForImport();
        openAsAWindow(NASELJA);
        K_DAVATELJI = wrongOwner;
        int read = 0;
        bool cancelled = false;
        rows = donations::readSheetRows(blocksOf(cells), 2, 701, {}, read, cancelled);
        K_DAVATELJI = owner;
    });
    std::vector<std::int32_t> donors;
    for (const auto& row : rows) {
        donors.push_back(row.IDDAVATELJA);
    }
    EXPECT_EQ(donors, expected);
}

TEST_F(ImportDatabaseTest, AControlPassOverNoRowsOffersNoPosting) {
    donations::ControlOutcome outcome;
    runner.run([&] {
        openForImport();
        outcome = donations::controlStagedRows({});
    });
    EXPECT_EQ(outcome.rows, 0);
    EXPECT_FALSE(outcome.clean());
}

TEST_F(ImportDatabaseTest, OverwritingTakesOnlyWhatTheRowsHold) {
    int data = 0;
    int counts = 0;
    runner.run([&] {
        openForImport();
        stage(1, 81517, 0, "01999");        // no total: the counts stay
        stage(2, 81517, 7, {}, 1, "Kovac"); // not Horvat Ana, whom donor 1 is already
        PODCSV->IDDAVATELJA = 0;            // a row without a donor is passed over
        PODCSV.add();
        const auto noFailure = [](const std::string& text) { ADD_FAILURE() << text; };
        data = donations::overwriteDonorData(noFailure);
        counts = donations::overwriteDonorCounts(noFailure);
    });
    EXPECT_EQ(data, 2);
    EXPECT_EQ(counts, 2);
    EXPECT_EQ(donor(1), "10|20|81600|81700|01999|091000|Stara 5");
    EXPECT_EQ(donor(2), "0|7|0|0|||");
}

// A donor whose write the server refuses is told by his number and the server's reason, and is
// not counted among the donors updated; the others are written.
TEST_F(ImportDatabaseTest, AnOverwriteThatTheServerRefusesIsToldAndNotCounted) {
    sql("create trigger no_second before update on davatelji for each row if new.id = 2 then "
        "signal sqlstate '45000' set message_text = 'odbijeno'; end if");
    int data = 0;
    int counts = 0;
    std::vector<std::string> told;
    runner.run([&] {
        openForImport();
        stage(1, 81517, 7, "01999");
        stage(2, 81517, 7, {}, 1, "Kovac");
        const auto tell = [&](const std::string& text) { told.push_back(rt::cp1250ToUtf8(text)); };
        data = donations::overwriteDonorData(tell);
        counts = donations::overwriteDonorCounts(tell);
    });
    EXPECT_EQ(data, 1);
    EXPECT_EQ(counts, 1);
    ASSERT_EQ(told.size(), 2U) << ::testing::PrintToString(told);
    for (const std::string& text : told) {
        EXPECT_EQ(text.rfind("Davatelj 2 nije ažuriran: ", 0), 0U) << text;
        EXPECT_NE(text.find("odbijeno"), std::string::npos) << text;
    }
    EXPECT_EQ(donor(1).substr(0, 4), "0|7|");
}

TEST_F(ImportDatabaseTest, TheCountCorrectionsSetTheCarriedCountAndTheRecordsTotal) {
    int carried = 0;
    std::vector<std::string> missing;
    donations::RecordCountOutcome records;
    sql("insert into evidencija (id, id_davatelja, id_akcije, datum, brdavanja) values "
        "(1, 1, 1, 81517, 3)");
    runner.run([&] {
        openForImport();
        stage(1, 81517, 12);
        stage(9, 81517, 4); // no such donor, no such record
        carried = donations::setCarriedCounts(missing);
        records = donations::setRecordCounts();
    });
    EXPECT_EQ(carried, 1);
    ASSERT_EQ(missing.size(), 1U);
    EXPECT_EQ(missing.front(), "Ne postoji davatelj s brojem 9 Horvat Ana");
    EXPECT_EQ(donor(1), "12|20|81600|81700|040555|091000|Stara 5");
    EXPECT_EQ(records.updated, 1);
    EXPECT_EQ(records.notUpdated, 1);
    EXPECT_EQ(value("select brdavanja from evidencija where id = 1"), "12");
}

} // namespace
