// The batch corrections beside another workstation that holds a row past the lock waits: each
// job that writes rows tells, in its result, the row it could not write and why, and the rows
// it could write are written; the held row stays as the other workstation left it.

#include "donations/upkeep/batch_corrections_jobs.h"
#include "donations/upkeep/tidy_up_jobs.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/date.h"
#include "runtime/core/error.h"
#include "runtime/core/runtime_lock.h"
#include "tests/donations/import_db_fixture.h"
#include "tests/support/lock_waits.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace import_test;

class BatchWritesTest : public ImportDatabaseTest {
protected:
    void SetUp() override {
        ImportDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        sql("insert into naselja (sifranaselja, nazivnaselja) values (7, 'Zagreb')");
        sql("update davatelji set id_prebivalista = 7, email = 'a@b.hr'");
        sql("update davatelji set brojdarivanjado = 5 where id = 2");
        // Donor 1 (30 donations) is due for the first category and not for the second.
        sql("delete from katpriznanja");
        sql("insert into katpriznanja (id, opis, spol, min) values (1, 'Deset', 'Z', 10), "
            "(2, 'Pedeset', 'Z', 50)");
        sql("insert into evidencijapriznanja (id, id_davatelja, kategorija, primiopriznanje) "
            "values (7, 1, 1, 'XX'), (8, 1, 2, 'DA')");
        // Donor 2's donation moves her dates; donation 51 lies a century ahead.
        sql("insert into evidencija (id, id_davatelja, prezime, ime, spol, datum, id_akcije, "
            "id_davalista, pristupodbijen) values (50, 2, 'Kovac', 'Iva', 'Z', 81517, 1, 3, "
            "'NE'), (51, 2, 'Kovac', 'Iva', 'Z', " +
            std::to_string(rt::date(3, 5, 2124)) + ", 1, 3, 'NE')");
    }

    std::string table(const std::string& name) const { return "`" + db->name() + "`." + name; }

    // The job's result while the other workstation holds the row that `held` locks.
    std::string runWhileHeld(int job, const std::string& held) {
        return whileHeld(held, [job] {
            donations::BatchProgress progress;
            return donations::runBatchCorrection(job, progress);
        });
    }

    std::string runWhileHeld(donations::TidyUpJob job, const std::string& held) {
        return whileHeld(held, [job] {
            donations::TidyUpProgress progress;
            return donations::runTidyUpJob(job, progress);
        });
    }

    std::string whileHeld(const std::string& held, const std::function<std::string()>& job) {
        sql("START TRANSACTION");
        sql(held);
        std::string result;
        runner.run([&] {
            for (rt::data::TableBase* t : std::initializer_list<rt::data::TableBase*>{
                     &DAVATELJI, &EVIDENCIJA, &EVIDENCIJAPRIZNANJA, &KATPRIZNANJA, &NASELJA,
                     &ORGANIZACIJE, &QXSELECT}) {
                openAsAWindow(*t);
            }
            // Each write of the held row gives up after a second rather than the server's 50.
            ASSERT_TRUE(QXSELECT.sql("SET SESSION innodb_lock_wait_timeout=1")) << rt::fileError();
            result = rt::cp1250ToUtf8(job());
            rt::data::TableBase::closeAllOnThisThread();
        });
        sql("ROLLBACK");
        return result;
    }
};

TEST_F(BatchWritesTest, EveryJobTellsTheRowItCouldNotWriteBesideAHeldRow) {
    const std::string donor2 = "SELECT id FROM " + table("davatelji") + " WHERE id = 2 FOR UPDATE";
    const std::string lockWait = "Podatke koje spremate upravo mijenja druga radna stanica; "
                                 "pokušajte ponovno za trenutak. (1205)";
    const struct {
        int job;
        std::string held;
        std::string told; // the result's end and the line of the row not written, to its reason
        std::string heldRow;
        std::string heldValue; // the held row as the other workstation left it
    } cases[] = {
        {1, donor2,
         "Poništeno 1 davatelja|Nije upisano 1 davatelja; prvi: Kovac Iva (2), upis "
         "davatelja: ",
         "select brojdarivanjado from davatelji where id = 2", "5"},
        {2, donor2,
         "promjena.|Nije upisano 1 davatelja; prvi: Kovac Iva (2), upis datuma davatelja: ",
         "select datzaddarivanja from davatelji where id = 2", "0"},
        {3, "SELECT id FROM " + table("evidencijapriznanja") + " WHERE id = 7 FOR UPDATE",
         "Ažurirano 0 priznanja.|Nije upisano 1 priznanja; prvo: Horvat Ana (1), kategorija 1, "
         "upis priznanja: ",
         "select primiopriznanje from evidencijapriznanja where id = 7", "XX"},
        {4, donor2,
         "Upisano 1 naselja.|Nije upisano 1 davatelja; prvi: Kovac Iva (2), upis naselja "
         "davatelja: ",
         "select mjesto from davatelji where id = 2", ""},
        {5, donor2,
         "Poništeno 1 email-ova.|Nije upisano 1 davatelja; prvi: Kovac Iva (2), upis "
         "davatelja: ",
         "select email from davatelji where id = 2", "a@b.hr"},
        {6, "SELECT id FROM " + table("evidencijapriznanja") + " WHERE id = 8 FOR UPDATE",
         "Ažurirano 0 priznanja.|Nije upisano 1 priznanja; prvo: Horvat Ana (1), kategorija 2, "
         "upis priznanja: ",
         "select primiopriznanje from evidencijapriznanja where id = 8", "DA"},
        {8, "SELECT id FROM " + table("evidencija") + " WHERE id = 51 FOR UPDATE",
         "Gotovo|Nije upisano 1 davanja; prvo: Kovac Iva, davanje 51, upis datuma davanja: ",
         "select datum from evidencija where id = 51", std::to_string(rt::date(3, 5, 2124))},
        {9, "SELECT id FROM " + table("evidencija") + " WHERE id = 50 FOR UPDATE",
         "Ažurirano 2 davatelja|Nije upisano 1 davanja; prvo: Kovac Iva, davanje 50, upis "
         "rednog broja davanja: ",
         "select brdavanja from evidencija where id = 50", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("job " + std::to_string(c.job));
        const std::string result = runWhileHeld(c.job, c.held);
        EXPECT_NE(result.find(c.told + lockWait), std::string::npos) << result;
        EXPECT_EQ(value(c.heldRow), c.heldValue);
    }
}

// The tidy-up jobs that fill in donors' and donations' fields tell, as the batch corrections
// do, the row they could not write and why; the held row stays as it was.
TEST_F(BatchWritesTest, EveryTidyUpJobThatWritesTellsTheRowItCouldNotWrite) {
    using donations::TidyUpJob;
    sql("update davatelji set mjesto = 'Zagreb', krvnagrupa = 'A', rh = '+'");
    sql("update evidencija set krvnagrupa = 'A', rh = '+'");
    const std::string donor2 = "SELECT id FROM " + table("davatelji") + " WHERE id = 2 FOR UPDATE";
    const std::string lockWait = "Podatke koje spremate upravo mijenja druga radna stanica; "
                                 "pokušajte ponovno za trenutak. (1205)";
    const struct {
        TidyUpJob job;
        std::string held;
        std::string told;    // the line of the row not written, to its reason
        std::string heldRow; // stays as the other workstation left it
    } cases[] = {
        {TidyUpJob::Job2, donor2,
         "|Nije upisano 1 davatelja; prvi: Kovac Iva (2), upis organizacije: ",
         "select id_organizacije from davatelji where id = 2"},
        {TidyUpJob::Job3, donor2,
         "|Nije upisano 1 davatelja; prvi: Kovac Iva (2), upis prebivališta: ",
         "select id_prebivalista from davatelji where id = 2"},
        {TidyUpJob::Job4, donor2,
         "|Nije upisano 1 redaka; prvi: Kovac Iva (2), upis krvne grupe davatelja: ",
         "select krvnagrupa from davatelji where id = 2"},
        {TidyUpJob::Job4, "SELECT id FROM " + table("evidencija") + " WHERE id = 50 FOR UPDATE",
         "|Nije upisano 1 redaka; prvi: Kovac Iva, davanje 50, upis krvne grupe davanja: ",
         "select krvnagrupa from evidencija where id = 50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        const std::string before = value(c.heldRow);
        const std::string result = runWhileHeld(c.job, c.held);
        EXPECT_NE(result.find(c.told + lockWait), std::string::npos) << result;
        EXPECT_EQ(value(c.heldRow), before);
    }
}

// A code-list row that no donor names when tidy-up job 5 or 6 looks, and that another
// workstation gives to donor 2 before the job's delete: that workstation is changing the row
// (it holds it), so the delete waits; meanwhile it gives the donor the row's code, and commits.
// The row stays, as the donor now names it, and the job tells it among the rows not deleted.
TEST_F(BatchWritesTest, ATidyUpDeleteKeepsARowThatADonorWasGivenAfterTheJobLooked) {
    using donations::TidyUpJob;
    sql("insert into davatelji (id, prezime, ime, spol, id_prebivalista) select 100 + seq, "
        "concat('P', seq), 'Ana', 'Z', 7 from seq_1_to_60");
    const struct {
        TidyUpJob job;
        std::string row;    // the row no donor names
        std::string held;   // the other workstation's hold of it
        std::string given;  // the donor given its code
        std::string locked; // the table of the row
        std::string told;
        std::string stays;
    } cases[] = {
        {TidyUpJob::Job5,
         "insert into organizacije (id, naziv, mjesto) values (5, 'Tvornica', 'Zabok')",
         "SELECT id FROM " + table("organizacije") + " WHERE id = 5 FOR UPDATE",
         "UPDATE " + table("davatelji") + " SET id_organizacije = 5 WHERE id = 2", "organizacije",
         "Obrisano 0 organizacija|Nije obrisano 1 organizacija; prva: Tvornica Zabok, druga "
         "radna stanica u međuvremenu je upisala šifru davatelju",
         "select concat(count(*), '|', max(naziv)) from organizacije where id = 5"},
        {TidyUpJob::Job6, "insert into naselja (sifranaselja, nazivnaselja) values (9, 'Zabok')",
         "SELECT sifranaselja FROM " + table("naselja") + " WHERE sifranaselja = 9 FOR UPDATE",
         "UPDATE " + table("davatelji") + " SET id_prebivalista = 9 WHERE id = 2", "naselja",
         "Obrisano 0 naselja|Nije obrisano 1 naselja; prvo: Zabok, druga radna stanica u "
         "međuvremenu je upisala šifru davatelju",
         "select concat(count(*), '|', max(nazivnaselja)) from naselja where sifranaselja = 9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locked);
        sql(c.row);
        const std::string before = value(c.stays);
        sql("START TRANSACTION");
        // The other workstation's change holds many donors, which makes it the heavier.
        sql("UPDATE " + table("davatelji") + " SET napomena = 'druga' WHERE id > 100");
        ASSERT_EQ(db->rows(c.held).size(), 1U);
        std::string result;
        std::atomic<bool> finished = false;
        std::thread station([&] {
            runner.run([&] {
                for (rt::data::TableBase* t : std::initializer_list<rt::data::TableBase*>{
                         &DAVATELJI, &EVIDENCIJA, &EVIDENCIJAPRIZNANJA, &KATPRIZNANJA, &NASELJA,
                         &ORGANIZACIJE}) {
                    openAsAWindow(*t);
                }
                donations::TidyUpProgress progress;
                result = rt::cp1250ToUtf8(donations::runTidyUpJob(c.job, progress));
                rt::data::TableBase::closeAllOnThisThread();
            });
            finished = true;
        });
        {
            const rt::RuntimeUnlock unlock;
            // The job has looked and found no donor; its delete waits for the held row.
            const std::string locked = "`" + db->name() + "`.`" + c.locked + "`";
            bool waits = false;
            for (int asked = 0; asked < 1'000'000 && !finished && !waits; ++asked) {
                const auto wait = testsupport::lockWaitIn(db->name());
                waits = wait && wait->lockedTable == locked;
            }
            EXPECT_TRUE(waits);
            sql(c.given);
            sql("COMMIT");
            station.join();
        }
        EXPECT_NE(result.find(c.told), std::string::npos) << result;
        EXPECT_EQ(value(c.stays), before);
        sql("UPDATE davatelji SET id_organizacije = 0, id_prebivalista = 7, napomena = ''");
    }
}

} // namespace
