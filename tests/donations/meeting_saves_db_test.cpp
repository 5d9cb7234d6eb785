// Saves that meet another workstation on the server, each workstation a connection of its own:
// a deadlock, a number that another workstation's open save holds, a clash on a unique key
// other than the number, the ban parameters missing from the parameter file, and the award
// rows of the donor form's Button 6 when the categories cannot be read.

#include "donations/donation_save.h"
#include "donations/import/posting.h"
#include "donations/upkeep/batch_corrections_jobs.h"
#include "donations/upkeep/tidy_up_jobs.h"
#include "registers/donor_form.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/runtime_lock.h"
#include "runtime/core/text.h"
#include "runtime/data/transaction.h"
#include "services/datamodel/datamodel_files.h"
#include "services/donor_rules/donor_counters.h"
#include "services/donor_rules/invitation_rows.h"
#include "services/donor_rules/parent_codes.h"
#include "services/donor_rules/row_numbers.h"
#include "services/layouts/check_open.h"
#include "tests/donations/import_db_fixture.h"
#include "tests/support/lock_waits.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace import_test;
using donations::DonationRequest;
using donations::DonationSaveResult;
using Kind = DonationSaveResult::Kind;

constexpr std::int32_t day = 81527;

void openForDonations() {
    for (rt::data::TableBase* table : std::initializer_list<rt::data::TableBase*>{
             &DAVATELJI, &EVIDENCIJA, &EVIDENCIJAPRIZNANJA, &KATPRIZNANJA, &QXSELECT}) {
        CHECKOPEN(*table, 1);
    }
}

// The new donation of the donor at drive 1 as the form holds it; `number` as the form showed it.
void fillDonation(std::int32_t donor, std::int32_t number = 0) {
    DAVATELJI.clear();
    DAVATELJI->ID = donor;
    ASSERT_TRUE(DAVATELJI.get(DA_PRIMARY)) << rt::errorText();
    EVIDENCIJA.clear();
    EVIDENCIJA->ID = number;
    EVIDENCIJA->ID_DAVATELJA = donor;
    EVIDENCIJA->PREZIME = DAVATELJI->PREZIME.view();
    EVIDENCIJA->IME = DAVATELJI->IME.view();
    EVIDENCIJA->SPOL = DAVATELJI->SPOL.view();
    EVIDENCIJA->ID_AKCIJE = 1;
    EVIDENCIJA->DATUM = day;
    EVIDENCIJA->ID_DAVALISTA = 3;
    EVIDENCIJA->PRISTUPODBIJEN = "NE";
}

std::string texts(const std::vector<ShownBox>& boxes) {
    std::string out;
    for (const auto& box : boxes) {
        out += rt::cp1250ToUtf8(box.text) + "\n";
    }
    return out;
}

class MeetingSavesTest : public ImportDatabaseTest {
protected:
    // A statement of the other workstation, on a connection of its own (the administrator's:
    // its table names name the database).
    void other(const std::string& statement) { sql(statement); }
    std::string table(const std::string& name) const { return "`" + db->name() + "`." + name; }

    // Until the server shows the station running a statement like `pattern` (for one of this
    // test's database's tables: a lock wait, while the other workstation holds the row); false
    // once the station has finished without it.
    bool stationRuns(const std::string& pattern, const std::atomic<bool>& finished) {
        for (int asked = 0; asked < 1'000'000 && !finished; ++asked) {
            const auto found = db->rows("SELECT COUNT(*) FROM information_schema.processlist "
                                        "WHERE id <> CONNECTION_ID() AND db = '" +
                                        db->name() + "' AND info LIKE '" + pattern + "'");
            if (!found.empty() && found.front().front() != "0") {
                return true;
            }
        }
        return false;
    }

    // The server's report of the deadlock it detected last (empty when none since it started).
    static std::string latestDeadlock() {
        const std::string status = testsupport::firstLineOfClient(testsupport::testServerLogin(),
                                                                  "SHOW ENGINE INNODB STATUS");
        const auto from = status.find("LATEST DETECTED DEADLOCK");
        if (from == std::string::npos) {
            return {};
        }
        return status.substr(from, status.find("\\nTRANSACTIONS\\n", from) - from);
    }

    // Until the server shows a statement of the station waiting for a lock of this test's
    // table `name`; false once the station has finished without it.
    bool stationWaitsFor(const std::string& name, const std::atomic<bool>& finished) {
        const std::string locked = "`" + db->name() + "`.`" + name + "`";
        for (int asked = 0; asked < 1'000'000 && !finished; ++asked) {
            if (const auto wait = testsupport::lockWaitIn(db->name());
                wait && wait->lockedTable == locked) {
                return true;
            }
        }
        return false;
    }

    // Until the server shows the station locking its donors (and waiting for the one that the
    // other workstation holds); a session of this test's database only, since tests beside it
    // on the same server lock donors of their own.
    bool stationLocksDonors() {
        for (int asked = 0; asked < 1'000'000; ++asked) {
            const auto found = db->rows("SELECT COUNT(*) FROM information_schema.processlist "
                                        "WHERE id <> CONNECTION_ID() AND db = '" +
                                        db->name() +
                                        "' AND info LIKE "
                                        "'select id from davatelji where id in %for update'");
            if (!found.empty() && found.front().front() != "0") {
                return true;
            }
        }
        return false;
    }
};

// Two saves that wait for each other's donor: the server ends one of them (the lighter, the
// station's), which is rolled back and saved again once the other has committed.
TEST_F(MeetingSavesTest, ASaveEndedByADeadlockIsSavedAgainWithoutAMessage) {
    sql("insert into evidencija (id, id_davatelja, prezime, ime, spol, id_akcije, datum, "
        "id_davalista, pristupodbijen) values (10, 1, 'Horvat', 'Ana', 'Z', 1, 81400, 3, 'NE')");
    sql("insert into davatelji (id, prezime, ime, spol) select 100 + seq, concat('P', seq), "
        "'Ana', 'Z' from seq_1_to_60");
    // The other workstation holds donor 2 and many more rows, which makes it the heavier.
    other("START TRANSACTION");
    other("UPDATE " + table("davatelji") + " SET napomena = 'druga' WHERE id = 2 OR id > 100");
    DonationSaveResult result;
    std::vector<ShownBox> boxes;
    std::thread station([&] {
        boxes = runner.run([&result] {
            openForDonations();
            // The donation moves from donor 1 to donor 2: the save locks 1, then waits for 2.
            EVIDENCIJA.clear();
            EVIDENCIJA->ID = 10;
            ASSERT_TRUE(EVIDENCIJA.get(EVI_PRIMARY)) << rt::errorText();
            const EvidencijaRecord before = EVIDENCIJA.record();
            EVIDENCIJA->ID_DAVATELJA = 2;
            EVIDENCIJA->PREZIME = "Kovac";
            EVIDENCIJA->IME = "Iva";
            result = donations::saveDonation(DonationRequest::Change, before);
            rt::data::TableBase::closeAllOnThisThread();
        });
    });
    {
        // The station's threads run meanwhile.
        const rt::RuntimeUnlock unlock;
        EXPECT_TRUE(stationLocksDonors());
        // Now the other workstation wants donor 1, which the station holds: a deadlock.
        EXPECT_EQ(
            db->rows("SELECT id FROM " + table("davatelji") + " WHERE id = 1 FOR UPDATE").size(),
            1U);
        other("COMMIT");
        station.join();
    }
    EXPECT_EQ(result.kind, Kind::Saved) << rt::cp1250ToUtf8(result.error);
    EXPECT_TRUE(boxes.empty()) << texts(boxes);
    EXPECT_EQ(value("select id_davatelja from evidencija where id = 10"), "2");
    EXPECT_EQ(value("select concat(brojdavanja, '|', napomena) from davatelji where id = 1"),
              "19|");
    EXPECT_EQ(value("select concat(brojdavanja, '|', napomena) from davatelji where id = 2"),
              "1|druga");
}

// The import's batch meets another workstation's save in its very first read, the locking read
// of its donors, and the server ends the batch (the lighter): the batch runs again over all its
// rows, and every row is posted once, as if nothing had met it.
TEST_F(MeetingSavesTest, AnImportBatchEndedByADeadlockInItsFirstReadPostsEveryRowOnItsNextAttempt) {
    constexpr int listed = 5;
    sql("insert into davatelji (id, prezime, ime, spol, brojdavanja) select 1000 + seq, "
        "concat('S', 1000 + seq), 'Ana', 'Z', 5 from seq_1_to_" +
        std::to_string(listed));
    sql("insert into davatelji (id, prezime, ime, spol) select 2000 + seq, concat('P', seq), "
        "'Ana', 'Z' from seq_1_to_60");
    // The other workstation holds donor 1002 and many more rows, which makes it the heavier.
    other("START TRANSACTION");
    other("UPDATE " + table("davatelji") + " SET napomena = 'druga' WHERE id = 1002 OR id > 2000");
    donations::PostingOutcome outcome;
    std::vector<ShownBox> boxes;
    std::thread importing([&] {
        boxes = runner.run([&outcome] {
            openForImport();
            for (int d = 1001; d <= 1000 + listed; ++d) {
                stage(d, day, 0, {}, 1, "S" + std::to_string(d));
            }
            outcome = donations::postStagedRows({});
            rt::data::TableBase::closeAllOnThisThread();
        });
    });
    {
        const rt::RuntimeUnlock unlock;
        // The batch has locked donor 1001 and waits for 1002.
        bool waits = false;
        for (int asked = 0; asked < 1'000'000 && !waits; ++asked) {
            const auto found =
                db->rows("SELECT COUNT(*) FROM information_schema.processlist WHERE db = '" +
                         db->name() + "' AND info LIKE '%davatelji%id IN (%FOR UPDATE'");
            waits = !found.empty() && found.front().front() == "1";
        }
        EXPECT_TRUE(waits);
        // Now the other workstation wants donor 1001: a deadlock, which ends the batch.
        EXPECT_EQ(
            db->rows("SELECT id FROM " + table("davatelji") + " WHERE id = 1001 FOR UPDATE").size(),
            1U);
        other("COMMIT");
        importing.join();
    }
    EXPECT_TRUE(boxes.empty()) << texts(boxes);
    EXPECT_EQ(outcome.posted, listed);
    EXPECT_TRUE(outcome.failures.empty()) << rt::cp1250ToUtf8(outcome.failures.front());
    EXPECT_TRUE(outcome.unknown.empty());
    EXPECT_EQ(value("SELECT CONCAT(COUNT(*), '|', SUM(brojdavanja)) FROM davatelji WHERE id "
                    "BETWEEN 1001 AND 1005"),
              "5|30");
    EXPECT_EQ(value("SELECT COUNT(DISTINCT id_davatelja) FROM evidencija WHERE id_davatelja "
                    "BETWEEN 1001 AND 1005"),
              "5");
    EXPECT_EQ(value("SELECT COUNT(*) FROM evidencija WHERE id_davatelja BETWEEN 1001 AND 1005"),
              "5");
}

// A settlement's code changes (77 for 7) on another workstation while the station saves a
// donation, or posts an imported row, for one of its donors with the code 7 as the station
// filled it. The station's save has locked the donor and waits for the settlement, which the
// change holds; the change then wants the donor: a deadlock, which ends the station's save (the
// lighter). Its next attempt, after the change has committed, reads the settlement again: it
// writes the donor's new code 77, never the 7 that names nothing any more.
TEST_F(MeetingSavesTest, ASaveRunAgainAfterADeadlockWithACodeChangeWritesTheNewCode) {
    const struct {
        const char* name;
        std::function<void()> station;
        const char* waits; // the station's statement that waits for the settlement (LIKE)
    } cases[] = {
        {"donation form",
         [] {
             openForDonations();
             fillDonation(2);
             EVIDENCIJA->SIFRAMJESTA = 7;
             EVIDENCIJA->MJESTO = "Zabok";
             const auto result = donations::saveDonation(DonationRequest::Insert, {});
             EXPECT_EQ(result.kind, Kind::Saved) << rt::cp1250ToUtf8(result.error);
         },
         "%naselja%LOCK IN SHARE MODE%"},
        {"import",
         [] {
             openForImport();
             stage(2, day, 0, {}, 1, "Kovac");
             PODCSV->SIFRAMJESTA = 7;
             PODCSV->MJESTO = "Zabok";
             ASSERT_TRUE(PODCSV.put()) << rt::errorText();
             const auto outcome = donations::postStagedRows({});
             EXPECT_EQ(outcome.posted, 1);
             EXPECT_TRUE(outcome.failures.empty()) << rt::cp1250ToUtf8(outcome.failures.front());
         },
         "%naselja%LOCK IN SHARE MODE%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sql("delete from evidencija");
        sql("delete from davatelji where id > 2");
        sql("delete from naselja");
        sql("insert into naselja (sifranaselja, nazivnaselja) values (7, 'Zabok')");
        sql("update davatelji set id_prebivalista = 7, mjesto = 'Zabok', brojdavanja = 0, "
            "datzaddarivanja = 0, zabranadarivanjado = 0 where id = 2");
        sql("insert into davatelji (id, prezime, ime, spol, id_prebivalista, mjesto) select "
            "100 + seq, concat('P', seq), 'Ana', 'Z', 7, 'Zabok' from seq_1_to_400");
        // The change of the code, as far as the donors that the station does not save for,
        // which makes it the heavier of the two.
        other("START TRANSACTION");
        other("UPDATE " + table("naselja") + " SET sifranaselja = 77 WHERE sifranaselja = 7");
        other("UPDATE " + table("davatelji") +
              " SET id_prebivalista = 77 WHERE id_prebivalista = 7 AND id > 100");
        std::vector<ShownBox> boxes;
        std::atomic<bool> finished = false;
        std::thread station([&] {
            boxes = runner.run(c.station);
            rt::data::TableBase::closeAllOnThisThread();
            finished = true;
        });
        {
            const rt::RuntimeUnlock unlock;
            EXPECT_TRUE(stationRuns(c.waits, finished));
            // Now the change wants the donor that the station holds: a deadlock.
            other("UPDATE " + table("davatelji") +
                  " SET id_prebivalista = 77 WHERE id_prebivalista = 7");
            other("COMMIT");
            station.join();
        }
        EXPECT_TRUE(boxes.empty()) << texts(boxes);
        EXPECT_NE(latestDeadlock().find(db->name()), std::string::npos) << latestDeadlock();
        EXPECT_EQ(value("select concat(count(*), '|', max(siframjesta), '|', max(mjesto)) from "
                        "evidencija where id_davatelja = 2"),
                  "1|77|Zabok");
        EXPECT_EQ(value("select concat(id_prebivalista, '|', brojdavanja) from davatelji where "
                        "id = 2"),
                  "77|1");
        EXPECT_EQ(value("select count(*) from davatelji where id_prebivalista = 7"), "0");
    }
}

// A code changes (7 to 77, or drive 5 to 55, with the rows that name it) on another workstation
// while the station writes one row naming the old code, as Button 6 of the donor form and batch
// correction 7 add award rows, tidy-up job 3 gives a donor the settlement of his place's name and
// a drive's fill adds an invitation row. The station's write waits for the rows that the change
// holds; the change then wants what the station holds (the category it read with a shared lock,
// or the row it has begun to write): a deadlock, which ends the station's write (the lighter).
// Its next attempt, after the change has committed, reads the code again: the row is not
// written, and the station says why. No row names the code that is gone.
TEST_F(MeetingSavesTest, AnAddRunAgainAfterADeadlockWithACodeChangeWritesNoGoneCode) {
    // Category 7's award rows, which the change moves, and many of category 1, which it does not.
    const std::vector<std::string> awardRows{
        "delete from katpriznanja", "delete from evidencijapriznanja",
        "insert into katpriznanja (id, opis, spol, min) values (7, 'Sedam', 'Z', 1)",
        "insert into evidencijapriznanja (id, id_davatelja, kategorija, primiopriznanje) "
        "select seq, 100 + seq, 7, 'XX' from seq_1_to_60",
        "insert into evidencijapriznanja (id, id_davatelja, kategorija, primiopriznanje) "
        "select 60 + seq, 1000 + seq, 1, 'XX' from seq_1_to_1000"};
    const struct {
        const char* name;
        std::vector<std::string> rows;        // the rows the change moves, and many it does not
        std::vector<std::string> change;      // before the station's add
        std::function<std::string()> station; // what the station tells
        const char* table;                    // of the station's add, which waits
        std::vector<std::string> changeEnds;  // after the station's add waits
        const char* told;
        const char* named; // rows naming the code that is gone
    } cases[] = {
        {"Button 6",
         awardRows,
         {"UPDATE evidencijapriznanja SET kategorija = 77 WHERE kategorija = 7"},
         [] {
             openForDonations();
             DAVATELJI.clear();
             DAVATELJI->ID = 2;
             EXPECT_TRUE(DAVATELJI.get(DA_PRIMARY)) << rt::errorText();
             registers::addNotDueAwardRows();
             return std::string();
         },
         "evidencijapriznanja",
         {"UPDATE katpriznanja SET id = 77 WHERE id = 7",
          "SELECT id FROM evidencijapriznanja WHERE id > 1060 FOR UPDATE"},
         "Upisano.|Nisu upisana priznanja:|kategorija 7: Kategorija priznanja sa šifrom 7 više "
         "ne postoji: druga radna stanica promijenila je šifru ili obrisala podatak; odaberite "
         "ponovno.",
         "select count(*) from evidencijapriznanja where kategorija = 7"},
        {"batch correction 7",
         awardRows,
         {"UPDATE evidencijapriznanja SET kategorija = 77 WHERE kategorija = 7"},
         [] {
             openForDonations();
             donations::BatchProgress progress;
             return rt::cp1250ToUtf8(donations::runBatchCorrection(7, progress));
         },
         "evidencijapriznanja",
         {"UPDATE katpriznanja SET id = 77 WHERE id = 7",
          "SELECT id FROM evidencijapriznanja WHERE id > 1060 FOR UPDATE"},
         "Upisano 0 priznanja.|Nije upisano 2 priznanja; prvo: Horvat Ana (1), kategorija 7, "
         "dodavanje priznanja: Kategorija priznanja sa šifrom 7 više ne postoji",
         "select count(*) from evidencijapriznanja where kategorija = 7"},
        {"tidy-up job 3",
         {"insert into naselja (sifranaselja, nazivnaselja) values (9, 'Zabok')",
          "update davatelji set mjesto = 'Zabok', id_prebivalista = 0 where id = 2",
          "delete from evidencijapriznanja",
          "insert into evidencijapriznanja (id, id_davatelja, kategorija) select seq, 100 + seq, "
          "1 from seq_1_to_60"},
         {"UPDATE evidencijapriznanja SET napomena = 'druga'",
          "SELECT id FROM davatelji FORCE INDEX (KMJESTO) WHERE id_prebivalista = 9 FOR UPDATE"},
         [] {
             for (rt::data::TableBase* t : std::initializer_list<rt::data::TableBase*>{
                      &DAVATELJI, &EVIDENCIJA, &EVIDENCIJAPRIZNANJA, &KATPRIZNANJA, &NASELJA,
                      &ORGANIZACIJE, &QXSELECT}) {
                 openAsAWindow(*t);
             }
             donations::TidyUpProgress progress;
             return rt::cp1250ToUtf8(donations::runTidyUpJob(donations::TidyUpJob::Job3, progress));
         },
         "davatelji",
         {"UPDATE naselja SET sifranaselja = 99 WHERE sifranaselja = 9",
          "SELECT id FROM davatelji WHERE id = 2 FOR UPDATE"},
         "|Nije upisano 1 davatelja; prvi: Kovac Iva (2), upis prebivališta: Naselje sa šifrom 9 "
         "više ne postoji",
         "select count(*) from davatelji where id_prebivalista = 9"},
        {"invitation row",
         {"insert into akcije (id, opis, datum, opis_davalista) values (5, 'Pet', 81600, 'Dom')",
          "insert into poziv_akcija (rbr, sifra, id_akcije) select seq, 100 + seq, 5 from "
          "seq_1_to_60",
          "insert into poziv_akcija (rbr, sifra, id_akcije) select seq, 100 + seq, 9 from "
          "seq_1_to_1000"},
         {"UPDATE poziv_akcija SET id_akcije = 55 WHERE id_akcije = 5",
          "UPDATE akcije SET id = 55 WHERE id = 5"},
         [] {
             CHECKOPEN(POZIV_AKCIJA, 1);
             POZIV_AKCIJA.clear();
             POZIV_AKCIJA->SIFRA = 2;
             POZIV_AKCIJA->PREZIME = "Kovac";
             POZIV_AKCIJA->ID_AKCIJE = 5;
             return services::addInvitationRow() ? std::string("upisano")
                                                 : rt::cp1250ToUtf8(rt::fileError());
         },
         "poziv_akcija",
         {"SELECT idp FROM poziv_akcija WHERE idp > 1060 FOR UPDATE"},
         "Akcija sa šifrom 5 više ne postoji: druga radna stanica promijenila je šifru ili "
         "obrisala podatak; odaberite ponovno.",
         "select count(*) from poziv_akcija where id_akcije = 5"},
    };
    // The other workstation's statement, its tables named with the database.
    const auto change = [this](const std::string& statement) {
        std::string named = statement;
        for (const char* name : {"evidencijapriznanja", "katpriznanja", "poziv_akcija", "akcije",
                                 "davatelji", "naselja"}) {
            const std::string word = std::string(" ") + name + " ";
            if (const auto at = named.find(word); at != std::string::npos) {
                named.replace(at + 1, word.size() - 2, table(name));
                break;
            }
        }
        if (named.rfind("SELECT", 0) == 0) {
            static_cast<void>(db->rows(named));
        } else {
            other(named);
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& statement : c.rows) {
            sql(statement);
        }
        other("START TRANSACTION");
        for (const std::string& statement : c.change) {
            change(statement);
        }
        std::string told;
        std::string deadlock;
        std::vector<ShownBox> boxes;
        std::atomic<bool> finished = false;
        std::thread station([&] {
            boxes = runner.run([&] { told = c.station(); });
            rt::data::TableBase::closeAllOnThisThread();
            finished = true;
        });
        {
            const rt::RuntimeUnlock unlock;
            EXPECT_TRUE(stationWaitsFor(c.table, finished));
            for (const std::string& statement : c.changeEnds) {
                change(statement);
            }
            // Read at once: tests beside this one on the same server meet in deadlocks too.
            deadlock = latestDeadlock();
            other("COMMIT");
            station.join();
        }
        told += texts(boxes);
        EXPECT_NE(told.find(c.told), std::string::npos) << told;
        EXPECT_NE(deadlock.find(db->name()), std::string::npos) << deadlock;
        EXPECT_EQ(value(c.named), "0");
    }
}

// A donation's codes (its settlement, donor, site and drive) are checked by one statement, which
// locks each row it finds until the save's transaction ends: another workstation's change of the
// site, the third of them, waits until the station has ended its transaction.
TEST_F(MeetingSavesTest, ASavesCodesAreCheckedByOneStatementThatLocksEveryRowItFinds) {
    sql("insert into naselja (sifranaselja, nazivnaselja) values (7, 'Zabok')");
    std::promise<void> ended;
    std::promise<void> checkedAll;
    rt::Status checked;
    std::string selects;
    std::thread station([&] {
        runner.run([&] {
            openForDonations();
            fillDonation(2);
            EVIDENCIJA->SIFRAMJESTA = 7;
            const auto selectsSoFar = [] {
                EXPECT_TRUE(QXSELECT.sql("SHOW SESSION STATUS LIKE 'Com_select'"));
                EXPECT_TRUE(QXSELECT.next());
                return rt::valInteger(rt::trim(QXSELECT->P2.view()));
            };
            ASSERT_TRUE(rt::data::logout(std::chrono::seconds(2), {&EVIDENCIJA, &QXSELECT}));
            const auto before = selectsSoFar();
            checked = services::checkParentCodes(EVIDENCIJA);
            selects = std::to_string(selectsSoFar() - before);
            checkedAll.set_value();
            {
                const rt::RuntimeUnlock unlock;
                ended.get_future().wait();
            }
            EXPECT_TRUE(rt::data::rollback());
            rt::data::TableBase::closeAllOnThisThread();
        });
    });
    {
        const rt::RuntimeUnlock unlock;
        checkedAll.get_future().wait();
        std::thread change([this] { other("UPDATE " + table("davalista") + " SET id = 33"); });
        const std::string locked = "`" + db->name() + "`.`davalista`";
        bool waits = false;
        for (int asked = 0; asked < 1'000'000 && !waits; ++asked) {
            const auto wait = testsupport::lockWaitIn(db->name());
            waits = wait && wait->lockedTable == locked;
        }
        EXPECT_TRUE(waits);
        ended.set_value();
        change.join();
        station.join();
    }
    EXPECT_TRUE(checked.ok()) << rt::cp1250ToUtf8(checked.failure().sentence());
    EXPECT_EQ(selects, "1");
    EXPECT_EQ(value("select id from davalista"), "33");
}

// An import batch of another workstation has added the number that the form showed and has not
// committed yet: the save takes the next number at once, without waiting for that batch.
TEST_F(MeetingSavesTest, ANumberHeldByAnOpenImportBatchGivesWayToTheNextAtOnce) {
    sql("insert into evidencija (id, id_davatelja, id_akcije, datum) values (5, 99, 99, 81000)");
    other("START TRANSACTION");
    other("INSERT INTO " + table("evidencija") +
          " (id, id_davatelja, id_akcije, datum) VALUES (6, 98, 98, 81000)");
    DonationSaveResult result;
    const auto boxes = runner.run([&result] {
        openForDonations();
        fillDonation(2, 6);
        result = donations::saveDonation(DonationRequest::Insert, EvidencijaRecord{});
        rt::data::TableBase::closeAllOnThisThread();
    });
    // Told while the batch still holds its number.
    EXPECT_EQ(result.kind, Kind::Saved) << rt::cp1250ToUtf8(result.error);
    EXPECT_EQ(result.number, 7);
    EXPECT_TRUE(boxes.empty()) << texts(boxes);
    other("COMMIT");
    EXPECT_EQ(value("select id from evidencija where id_davatelja = 2"), "7");
}

// An award row whose donor and category another row holds: told at once as the clash of that
// key, with no other number tried.
TEST_F(MeetingSavesTest, AClashOnAnotherUniqueKeyIsToldAtOnce) {
    sql("insert into katpriznanja (id, opis, spol, min) values (1, 'jedan', 'Z', 1)");
    sql("insert into evidencijapriznanja (id, id_davatelja, kategorija, primiopriznanje) values "
        "(1, 2, 1, 'XX')");
    // Every add the server is sent counts in the station's session.
    sql("create trigger count_adds before insert on evidencijapriznanja for each row "
        "set @adds = ifnull(@adds, 0) + 1");
    bool added = true;
    int code = 0;
    std::string key;
    std::string adds;
    const auto boxes = runner.run([&] {
        openForDonations();
        services::RowNumbers numbers(EVIDENCIJAPRIZNANJA, "EV:ID");
        EVIDENCIJAPRIZNANJA.clear();
        EVIDENCIJAPRIZNANJA->ID_DAVATELJA = 2;
        EVIDENCIJAPRIZNANJA->KATEGORIJA = 1;
        EVIDENCIJAPRIZNANJA->PRIMIOPRIZNANJE = "XX";
        // Proposed at the highest number: it gives way to the next before the add.
        added = numbers.add(1);
        code = rt::errorCode();
        key = rt::fileError();
        QXSELECT.sql("select ifnull(@adds, 0)");
        QXSELECT.next();
        adds = std::string(rt::trim(QXSELECT->P1.view()));
        rt::data::TableBase::closeAllOnThisThread();
    });
    EXPECT_FALSE(added);
    EXPECT_EQ(code, rt::error::CreatesDuplicateKey);
    EXPECT_NE(key.find("KDAVATELJKATEGORIJA"), std::string::npos) << key;
    EXPECT_EQ(adds, "1");
    EXPECT_TRUE(boxes.empty()) << texts(boxes);
    EXPECT_EQ(value("select count(*) from evidencijapriznanja"), "1");
}

// ---- the ban parameters missing -------------------------------------------------------------

struct MissingParameter {
    const char* path;
    const char* missing;                       // the parameter left out of the parameter file
    const char* sex;                           // of the donor
    std::function<void(const char* sex)> save; // on the station's thread
};

// Donor 2 gives blood on `day` at drive 1.
void donationFormSave(const char*) {
    openForDonations();
    fillDonation(2);
    const auto result = donations::saveDonation(DonationRequest::Insert, EvidencijaRecord{});
    EXPECT_EQ(result.kind, Kind::Saved) << rt::cp1250ToUtf8(result.error);
}

void importPosting(const char* sex) {
    openForImport();
    stage(2, day, 0);
    // The staged row of the donor's sex.
    PODCSV.set();
    ASSERT_TRUE(PODCSV.next()) << rt::errorText();
    PODCSV->SPOL = sex;
    ASSERT_TRUE(PODCSV.put()) << rt::errorText();
    const auto outcome = donations::postStagedRows({});
    EXPECT_EQ(outcome.posted, 1);
    EXPECT_TRUE(outcome.failures.empty()) << outcome.failures.front();
}

void donorDates(const char*) {
    openForDonations();
    EXPECT_TRUE(AZURIRAJDATUMEDAVANJAZABRANE(2).ok());
}

class MissingParameterTest : public MeetingSavesTest,
                             public ::testing::WithParamInterface<MissingParameter> {};

TEST_P(MissingParameterTest, CountsAsNoMonthsAndIsToldAfterTheTransaction) {
    const MissingParameter& c = GetParam();
    QSETUP.free();
    setParameter(std::string(c.missing) == "ZABRANAMJM" ? "ZABRANAMJZ" : "ZABRANAMJM", "4");
    sql(std::string("update davatelji set spol = '") + c.sex + "' where id = 2");
    if (std::string(c.path) == "donor dates") {
        sql("insert into evidencija (id, id_davatelja, id_akcije, datum) values (1, 2, 1, " +
            std::to_string(day) + ")");
    }
    // The guard of the tests fails a box shown while the save's transaction is open.
    const auto boxes = runner.run([&c] {
        c.save(c.sex);
        rt::data::TableBase::closeAllOnThisThread();
    });
    ASSERT_EQ(boxes.size(), 1U) << texts(boxes);
    EXPECT_NE(texts(boxes).find("Parametar nije podešen|" + std::string(c.missing)),
              std::string::npos)
        << texts(boxes);
    // Saved, with a ban of no months.
    EXPECT_EQ(value("select concat(datzaddarivanja, '|', zabranadarivanjado) from davatelji "
                    "where id = 2"),
              std::to_string(day) + "|" + std::to_string(day));
}

INSTANTIATE_TEST_SUITE_P(
    EverySaveThatReadsThem, MissingParameterTest,
    ::testing::Values(MissingParameter{"donation form", "ZABRANAMJM", "M", donationFormSave},
                      MissingParameter{"donation form", "ZABRANAMJZ", "Z", donationFormSave},
                      MissingParameter{"import posting", "ZABRANAMJM", "M", importPosting},
                      MissingParameter{"import posting", "ZABRANAMJZ", "Z", importPosting},
                      MissingParameter{"donor dates", "ZABRANAMJM", "M", donorDates},
                      MissingParameter{"donor dates", "ZABRANAMJZ", "Z", donorDates}),
    [](const auto& info) {
        std::string name = std::string(info.param.path) + " " + info.param.missing;
        for (char& ch : name) {
            if (ch == ' ') {
                ch = '_';
            }
        }
        return name;
    });

// ---- Button 6 of the donor form -------------------------------------------------------------

// A code that names nothing, where the donor does not name another, refuses the save: nothing
// is written.
TEST_F(MeetingSavesTest, ADonationNamingASettlementThatIsGoneIsRefused) {
    DonationSaveResult result;
    const auto boxes = runner.run([&result] {
        openForDonations();
        fillDonation(2);
        EVIDENCIJA->SIFRAMJESTA = 9;
        result = donations::saveDonation(DonationRequest::Insert, EvidencijaRecord{});
        rt::data::TableBase::closeAllOnThisThread();
    });
    EXPECT_EQ(result.kind, Kind::Failed);
    EXPECT_EQ(rt::cp1250ToUtf8(result.error),
              "Naselje sa šifrom 9 više ne postoji: druga radna stanica promijenila je šifru ili "
              "obrisala podatak; odaberite ponovno.");
    EXPECT_EQ(value("select count(*) from evidencija where id_davatelja = 2"), "0");
    EXPECT_EQ(value("select brojdavanja from davatelji where id = 2"), "0");
}

TEST_F(MeetingSavesTest, ButtonSixTellsThatNoAwardRowWasWrittenWhenTheCategoriesCannotBeRead) {
    sql("insert into katpriznanja (id, opis, spol, min) values (1, 'jedan', 'Z', 1)");
    const auto boxes = runner.run([this] {
        openForDonations();
        DAVATELJI.clear();
        DAVATELJI->ID = 2;
        ASSERT_TRUE(DAVATELJI.get(DA_PRIMARY));
        // The categories cannot be read: their table is gone from the server.
        other("RENAME TABLE " + table("katpriznanja") + " TO " + table("katpriznanja_stara"));
        registers::addNotDueAwardRows();
        rt::data::TableBase::closeAllOnThisThread();
    });
    ASSERT_EQ(boxes.size(), 1U) << texts(boxes);
    EXPECT_EQ(texts(boxes).rfind("Priznanja nisu upisana.|čitanje kategorija priznanja", 0), 0U)
        << texts(boxes);
    EXPECT_EQ(value("select count(*) from evidencijapriznanja"), "0");
}

} // namespace
