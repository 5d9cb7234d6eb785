// Every path of the program that changes the register's rows leaves its history: one entry a
// row changed, under the user logged in, with the batch job's name as the reason where a job
// made the change. Each path runs on a procedure thread against a database of its own whose
// history the program set up, as Konv. does.

#include "donations/donation_save.h"
#include "donations/drive_merge.h"
#include "donations/import/posting.h"
#include "donations/upkeep/batch_corrections_jobs.h"
#include "donations/upkeep/tidy_up_jobs.h"
#include "import_db_fixture.h"
#include "registers/change_history.h"
#include "registers/donor_merge.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/date.h"
#include "runtime/data/session_statements.h"
#include "services/donor_rules/referential_integrity.h"
#include "services/history/history_schema.h"
#include "services/history/history_session.h"
#include "shell/schema_conversion.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace import_test;

class HistoryPathsTest : public ImportDatabaseTest {
protected:
    void SetUp() override {
        ImportDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        std::vector<std::string> failed;
        runner.run([&] {
            openAsAWindow(QXSELECT);
            services::installHistory(QXSELECT, db->name(), failed);
            services::startHistorySession(QXSELECT, "ana");
        });
        ASSERT_TRUE(failed.empty()) << failed.front();
    }

    void TearDown() override {
        rt::data::setSessionStatements({});
        if (db) {
            db->execute("DELETE FROM vomar_povijest.povijest WHERE baza = '" + db->name() + "'");
        }
        ImportDatabaseTest::TearDown();
    }

    // The newest entry's number: what a path leaves comes after it.
    std::string lastEntry() {
        return db
            ->rows("SELECT IFNULL(MAX(id), 0) FROM vomar_povijest.povijest WHERE baza = '" +
                   db->name() + "'")
            .at(0)
            .at(0);
    }

    // The entries after `after`, "table|key|action|user|reason" (UTF-8), sorted.
    std::vector<std::string> entriesAfter(const std::string& after) {
        std::vector<std::string> out;
        for (const auto& row : db->rows("SELECT CONCAT_WS('|', tablica, kljuc, radnja, korisnik, "
                                        "razlog) FROM vomar_povijest.povijest WHERE baza = '" +
                                        db->name() + "' AND id > " + after)) {
            out.push_back(rt::cp1250ToUtf8(row.at(0)));
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

struct Path {
    const char* name;
    std::vector<std::string> fixture; // statements run first, as another station
    std::function<void()> run;        // on a procedure thread
    std::vector<std::string> entries; // what the history gains, sorted
};

void openTables(std::initializer_list<rt::data::TableBase*> tables) {
    for (rt::data::TableBase* table : tables) {
        openAsAWindow(*table);
    }
}

const std::vector<Path>& paths() {
    static const std::vector<Path> all{
        {"import posting",
         {},
         [] {
             openForImport();
             stage(1, 81517, 30);
             donations::postStagedRows({});
         },
         {"davatelji|1|U|ana|Uvoz: upis u evidenciju",
          "evidencija|1|I|ana|Uvoz: upis u evidenciju"}},
        {"donation form save (the donor's count and dates in one write)",
         {},
         [] {
             openTables({&DAVATELJI, &EVIDENCIJA, &EVIDENCIJAPRIZNANJA, &KATPRIZNANJA, &QXSELECT});
             EVIDENCIJA.clear();
             EVIDENCIJA->ID = 9;
             EVIDENCIJA->ID_DAVATELJA = 1;
             EVIDENCIJA->PREZIME = "Horvat";
             EVIDENCIJA->IME = "Ana";
             EVIDENCIJA->SPOL = "Z";
             EVIDENCIJA->ID_AKCIJE = 1;
             EVIDENCIJA->DATUM = 81517;
             EVIDENCIJA->ID_DAVALISTA = 3;
             EVIDENCIJA->PRISTUPODBIJEN = "NE";
             EVIDENCIJA->BRDAVANJA = 31;
             const auto saved = donations::saveDonation(donations::DonationRequest::Insert,
                                                        EvidencijaRecord{}, std::nullopt);
             ASSERT_EQ(saved.kind, donations::DonationSaveResult::Kind::Saved) << saved.error;
         },
         {"davatelji|1|U|ana|", "evidencija|9|I|ana|"}},
        {"tidy-up job 1 (deletes donors without a donation)",
         {"INSERT INTO evidencija (id, id_davatelja, datum, id_akcije) VALUES (7, 1, 81517, 1)"},
         [] {
             openTables({&DAVATELJI, &EVIDENCIJA, &EVIDENCIJAPRIZNANJA, &NASELJA, &ORGANIZACIJE});
             donations::TidyUpProgress progress;
             donations::runTidyUpJob(donations::TidyUpJob::Job1, progress);
         },
         {"davatelji|2|D|ana|Sređivanje i spajanje podataka, posao 1"}},
        {"batch correction 5 (clears the e-mail addresses)",
         {"UPDATE davatelji SET email = 'ana@example.org' WHERE id = 1"},
         [] {
             openTables({&DAVATELJI, &EVIDENCIJA, &EVIDENCIJAPRIZNANJA, &KATPRIZNANJA, &NASELJA});
             donations::BatchProgress progress;
             donations::runBatchCorrection(5, progress);
         },
         {"davatelji|1|U|ana|Dodatne korekcije, posao 5"}},
        {"merge of two drives",
         {"INSERT INTO akcije (id, opis, datum) VALUES (2, 'Druga', 81518)",
          "INSERT INTO evidencija (id, id_davatelja, datum, id_akcije) VALUES (7, 1, 81518, 2), "
          "(8, 2, 81518, 2)"},
         [] {
             openTables({&EVIDENCIJA, &QXSELECT});
             donations::mergeDrives(1, 2);
         },
         {"evidencija|7|U|ana|Spajanje akcija", "evidencija|8|U|ana|Spajanje akcija"}},
        {"merge of two donors",
         {"INSERT INTO evidencija (id, id_davatelja, datum, id_akcije) VALUES (7, 2, 81517, 1)"},
         [] {
             openTables({&DAVATELJI, &EVIDENCIJA, &EVIDENCIJAPRIZNANJA, &QXSELECT});
             registers::SPOJIDAVATELJE(1, 2);
         },
         // The first donor takes the second's donation and counts (the second had none).
         {"davatelji|1|U|ana|Spajanje davatelja", "evidencija|7|U|ana|Spajanje davatelja"}},
        {"delete from a form",
         {},
         [] {
             openTables({&DAVATELJI, &EVIDENCIJA, &EVIDENCIJAPRIZNANJA, &QXSELECT});
             DAVATELJI.clear();
             DAVATELJI->ID = 2;
             ASSERT_TRUE(DAVATELJI.get(DA_PRIMARY)) << rt::fileError();
             RIDELETE(DAVATELJI);
         },
         {"davatelji|2|D|ana|"}},
        {"Konv. of an older database (texts stored padded)",
         {"UPDATE davatelji SET ime = 'Iva   ' WHERE id = 2"},
         [] {
             openTables({&QXSELECT});
             shell::convertSchema();
         },
         {"davatelji|2|U|ana|Konv."}},
    };
    return all;
}

class HistoryPathTest : public HistoryPathsTest, public ::testing::WithParamInterface<Path> {};

TEST_P(HistoryPathTest, LeavesOneEntryARowChanged) {
    const Path& path = GetParam();
    for (const std::string& statement : path.fixture) {
        sql(statement);
    }
    const std::string before = lastEntry();
    runner.run(path.run);
    EXPECT_EQ(entriesAfter(before), path.entries);
}

INSTANTIATE_TEST_SUITE_P(EveryPath, HistoryPathTest, ::testing::ValuesIn(paths()),
                         [](const ::testing::TestParamInfo<Path>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.name)) {
                                 if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
                                     name += c;
                                 }
                             }
                             return name;
                         });

// A session made anew after its server ended the old one (a restart, a lost network) still
// writes under the user logged in and the job that runs.
TEST_F(HistoryPathsTest, ASessionMadeAnewKeepsTheUserAndTheJob) {
    const std::string before = lastEntry();
    runner.run([&] {
        openTables({&DAVATELJI, &QXSELECT});
        const services::HistoryReason reason(QXSELECT, "Posao");
        ASSERT_TRUE(QXSELECT.sql("SELECT CONNECTION_ID()")) << rt::fileError();
        ASSERT_TRUE(QXSELECT.next());
        sql("KILL CONNECTION " + std::string(rt::trim(QXSELECT->P1.view())));
        // A read finds the session gone and runs on a connection made anew.
        ASSERT_TRUE(QXSELECT.sql("SELECT 1")) << rt::fileError();
        DAVATELJI.clear();
        DAVATELJI->ID = 2;
        ASSERT_TRUE(DAVATELJI.get(DA_PRIMARY)) << rt::fileError();
        DAVATELJI->NAPOMENA = "nova";
        ASSERT_TRUE(DAVATELJI.put()) << rt::fileError();
    });
    EXPECT_EQ(entriesAfter(before), std::vector<std::string>{"davatelji|2|U|ana|Posao"});
}

// The history keeps the station and the database account beside the user, and of a change the
// columns it changed, before and after, and no other.
TEST_F(HistoryPathsTest, AnEntryHoldsTheStationTheAccountAndTheChangedColumns) {
    runner.run([&] {
        openTables({&DAVATELJI, &QXSELECT});
        DAVATELJI.clear();
        DAVATELJI->ID = 1;
        ASSERT_TRUE(DAVATELJI.get(DA_PRIMARY)) << rt::fileError();
        DAVATELJI->ADRESA = "Nova 7";
        ASSERT_TRUE(DAVATELJI.put()) << rt::fileError();
    });
    const auto rows =
        db->rows("SELECT stanica = @@hostname, SUBSTRING_INDEX(racun, '@', 1) = CURRENT_USER() OR "
                 "SUBSTRING_INDEX(racun, '@', 1) = SUBSTRING_INDEX(CURRENT_USER(), '@', 1), prije, "
                 "poslije FROM vomar_povijest.povijest WHERE baza = '" +
                 db->name() + "' AND tablica = 'davatelji' AND kljuc = 1");
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"1", "1", "{\"adresa\": \"Stara 5\"}",
                                                 "{\"adresa\": \"Nova 7\"}"}));
}

// Of an addition the entry keeps the key; of a deletion the whole row; of a change of columns
// of every kind (a number, a text with quotes, a NULL) those columns, as JSON_OBJECT writes them.
TEST_F(HistoryPathsTest, EachActionKeepsWhatTheHistoryNeeds) {
    const std::string table = "`" + db->name() + "`.davatelji";
    sql("INSERT INTO " + table + " (id, prezime, ime, adresa) VALUES (5, 'Novak', 'Iva', 'Prva')");
    sql("UPDATE " + table +
        " SET brojdavanja = 21, prezime = 'O''Neil \"Mali\"', oib = 12345678901 WHERE id = 1");
    sql("DELETE FROM " + table + " WHERE id = 2");
    const auto rows = db->rows(
        "SELECT CONCAT_WS(' ', radnja, kljuc, IFNULL(prije, '-'), IFNULL(poslije, '-')), "
        "JSON_LENGTH(prije), JSON_VALUE(prije, '$.prezime') FROM vomar_povijest.povijest WHERE "
        "baza = '" +
        db->name() + "' ORDER BY id");
    const auto columns = db->rows("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE "
                                  "TABLE_SCHEMA = '" +
                                  db->name() + "' AND TABLE_NAME = 'davatelji'");
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0].at(0), "I 5 - {\"id\": 5}");
    EXPECT_EQ(rows[1].at(0), "U 1 {\"oib\": null, \"prezime\": \"Horvat\", \"brojdavanja\": 20} "
                             "{\"oib\": 12345678901, \"prezime\": \"O'Neil \\\"Mali\\\"\", "
                             "\"brojdavanja\": 21}");
    EXPECT_EQ(rows[2].at(1), columns.at(0).at(0));
    EXPECT_EQ(rows[2].at(2), "Kovac");
}

// A database whose triggers are of the history's earlier form (both whole rows) gets the
// present ones from Konv., the upgrade's step: its next change keeps the changed column only.
TEST_F(HistoryPathsTest, KonvReplacesTriggersOfTheEarlierForm) {
    sql("DROP TRIGGER davatelji_povijest_u");
    sql("CREATE TRIGGER davatelji_povijest_u AFTER UPDATE ON davatelji FOR EACH ROW INSERT INTO "
        "vomar_povijest.povijest (baza, tablica, kljuc, radnja, vrijeme, korisnik, stanica, "
        "racun, razlog, prije, poslije) VALUES (DATABASE(), 'davatelji', NEW.id, 'U', NOW(6), "
        "'', '', USER(), '', JSON_OBJECT('id', OLD.id, 'prezime', OLD.prezime, 'adresa', "
        "OLD.adresa), JSON_OBJECT('id', NEW.id, 'prezime', NEW.prezime, 'adresa', NEW.adresa))");
    runner.run([] {
        openTables({&QXSELECT});
        shell::convertSchema();
    });
    const std::string before = lastEntry();
    sql("UPDATE davatelji SET adresa = 'Nova 9' WHERE id = 1");
    const auto rows = db->rows("SELECT prije, poslije FROM vomar_povijest.povijest WHERE id > " +
                               before + " AND baza = '" + db->name() + "'");
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{
                        {"{\"adresa\": \"Stara 5\"}", "{\"adresa\": \"Nova 9\"}"}}));
}

// A change that leaves every column as it was leaves no entry; one of a letter's case does.
TEST_F(HistoryPathsTest, OnlyAChangeOfAValueLeavesAnEntry) {
    const std::string before = lastEntry();
    sql("UPDATE `" + db->name() + "`.davatelji SET ime = 'Ana' WHERE id = 1");
    EXPECT_TRUE(entriesAfter(before).empty());
    sql("UPDATE `" + db->name() + "`.davatelji SET ime = 'ANA' WHERE id = 1");
    EXPECT_EQ(entriesAfter(before).size(), 1U);
}

// "Stanje na dan": the row as it stood at the end of a day, put together backwards from the row
// as it stands now (or a deletion's whole row), from entries of changed columns and from entries
// of the earlier form, which held both whole rows.
struct DayCase {
    int key;
    const char* day;                   // "2020-01-09"
    std::vector<std::string> expected; // "column: value" lines found, or the one line told
};

class RowAsItStoodTest : public HistoryPathsTest {
protected:
    // The newest entry of the row moved to `moment`.
    void dated(int key, const std::string& moment) {
        sql("UPDATE vomar_povijest.povijest SET vrijeme = '" + moment + "' WHERE baza = '" +
            db->name() + "' AND tablica = 'davatelji' AND kljuc = " + std::to_string(key) +
            " ORDER BY id DESC LIMIT 1");
    }
    void change(int key, const std::string& set, const std::string& moment) {
        sql("UPDATE davatelji SET " + set + " WHERE id = " + std::to_string(key));
        dated(key, moment);
    }
    // An entry as the earlier triggers wrote it, both rows whole.
    void earlierEntry(int key, char action, const std::string& moment, const std::string& before,
                      const std::string& after) {
        sql("INSERT INTO vomar_povijest.povijest (baza, tablica, kljuc, radnja, vrijeme, "
            "korisnik, stanica, racun, razlog, prije, poslije) VALUES ('" +
            db->name() + "', 'davatelji', " + std::to_string(key) + ", '" + action + "', '" +
            moment + "', 'ana', 'stanica', 'vomar', '', " + before + ", " + after + ")");
    }
};

std::string stood(int key, const char* day) {
    int year = 0;
    int month = 0;
    int date = 0;
    std::sscanf(day, "%d-%d-%d", &year, &month, &date);
    return rt::cp1250ToUtf8(
        registers::rowAsItStood("davatelji", key, rt::dayNumberOf(year, month, date)));
}

TEST_F(RowAsItStoodTest, EveryFormAndEveryActionIsUndoneNewestFirst) {
    // Donor 1, there before the history: three changes of changed columns, one of a letter's
    // case only.
    change(1, "adresa = 'Nova 1'", "2020-01-10 12:00:00");
    change(1, "adresa = 'Nova 2', telefon = '041'", "2020-02-10 12:00:00");
    change(1, "ime = 'ANA'", "2020-03-10 12:00:00");
    // Donor 5 added, then changed.
    sql("INSERT INTO davatelji (id, prezime, ime, adresa) VALUES (5, 'Novak', 'Iva', 'Prva 5')");
    dated(5, "2020-02-01 12:00:00");
    change(5, "prezime = 'Novak-Horvat'", "2020-02-15 12:00:00");
    // Donor 2 deleted.
    sql("DELETE FROM davatelji WHERE id = 2");
    dated(2, "2020-02-01 12:00:00");
    // Donor 3, whose history the earlier triggers wrote: added, then changed.
    sql("INSERT INTO davatelji (id, prezime, ime, adresa) VALUES (3, 'Babic', 'Eva', 'Druga 2')");
    sql("DELETE FROM vomar_povijest.povijest WHERE baza = '" + db->name() +
        "' AND tablica = 'davatelji' AND kljuc = 3");
    const std::string first = "'{\"id\": 3, \"prezime\": \"Babic\", \"adresa\": \"Prva 1\"}'";
    const std::string second = "'{\"id\": 3, \"prezime\": \"Babic\", \"adresa\": \"Druga 2\"}'";
    earlierEntry(3, 'I', "2020-01-01 09:00:00", "NULL", first);
    earlierEntry(3, 'U', "2020-02-01 09:00:00", first, second);

    const std::vector<DayCase> cases{
        {1, "2020-01-09", {"adresa: Stara 5", "telefon: 040555", "ime: Ana", "prezime: Horvat"}},
        {1, "2020-01-10", {"adresa: Nova 1", "telefon: 040555", "ime: Ana"}},
        {1, "2020-02-10", {"adresa: Nova 2", "telefon: 041", "ime: Ana"}},
        {1, "2020-03-10", {"adresa: Nova 2", "ime: ANA"}},
        {5, "2020-01-31", {"Redak tada još nije bio upisan."}},
        {5, "2020-02-01", {"prezime: Novak", "adresa: Prva 5"}},
        {5, "2020-02-15", {"prezime: Novak-Horvat"}},
        {2, "2020-01-31", {"prezime: Kovac", "ime: Iva"}},
        {2, "2020-02-01", {"Redak je tada bio obrisan."}},
        {3, "2019-12-31", {"Redak tada još nije bio upisan."}},
        {3, "2020-01-15", {"adresa: Prva 1", "prezime: Babic"}},
        {3, "2020-02-01", {"adresa: Druga 2", "ime: Eva"}},
        {4, "2020-02-01", {"Povijest nema promjena tog retka: stanje je kao danas."}},
    };
    runner.run([&] {
        openTables({&QXSELECT});
        for (const DayCase& c : cases) {
            const std::string told = stood(c.key, c.day) + "|";
            for (const std::string& line : c.expected) {
                EXPECT_NE(told.find("|" + line + "|"), std::string::npos)
                    << "donor " << c.key << " on " << c.day << ": " << told;
            }
        }
    });
}

} // namespace

namespace {

// The output of a command run through the shell, with its exit status.
std::pair<int, std::string> runCommand(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return {-1, out};
    }
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        out += buffer;
    }
    return {pclose(pipe), out};
}

// The administrator's purge removes what is older than the months it is given, and only that,
// and says how many rows it removed.
TEST_F(HistoryPathsTest, ThePurgeRemovesWhatIsOlderThanItsMonthsAndSaysHowMany) {
    const std::string table = "`" + db->name() + "`.davatelji";
    sql("UPDATE " + table + " SET napomena = 'prva' WHERE id = 1");
    sql("UPDATE " + table + " SET napomena = 'druga' WHERE id = 1");
    sql("UPDATE " + table + " SET napomena = 'treca' WHERE id = 1");
    // Two of them a hundred years old: no other entry of the server is that old.
    sql("UPDATE vomar_povijest.povijest SET vrijeme = vrijeme - INTERVAL 100 YEAR WHERE baza = '" +
        db->name() + "' AND prije LIKE '%\"napomena\": \"\"%' OR baza = '" + db->name() +
        "' AND prije LIKE '%\"napomena\": \"prva\"%'");
    const auto [status, out] =
        runCommand(std::string(VOMAR_SOURCE_DIR) + "/scripts/history purge 1199 2>&1");
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, "Uklonjeno redaka povijesti starijih od 1199 mjeseci: 2\n");
    const auto left = db->rows("SELECT JSON_VALUE(poslije, '$.napomena') FROM "
                               "vomar_povijest.povijest WHERE baza = '" +
                               db->name() + "'");
    EXPECT_EQ(left, (std::vector<std::vector<std::string>>{{"treca"}}));
    // The day before the change kept is still read; a day before the purge's moment is told.
    const rt::CalendarDate yesterday = rt::calendarDateOf(rt::today() - 1);
    char day[16];
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", yesterday.year, yesterday.month,
                  yesterday.day);
    runner.run([&] {
        openAsAWindow(QXSELECT);
        EXPECT_NE((stood(1, day) + "|").find("|napomena: druga|"), std::string::npos);
        const std::string older = stood(1, "1920-06-01");
        EXPECT_NE(older.find("|Povijest starija od "), std::string::npos) << older;
        EXPECT_NE(older.find(". je uklonjena: stanje tog dana nije poznato."), std::string::npos)
            << older;
    });
}

} // namespace
