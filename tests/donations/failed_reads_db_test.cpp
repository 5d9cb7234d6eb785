// A read that fails is never "no row": the donor's dates fail with the read's reason. A save
// whose read of the donor meets a deadlock (the server has rolled the whole transaction back)
// is saved again whole, and what it was told is what is stored, row by row.

#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/data/odbc/api.h"
#include "runtime/data/odbc/owner.h"
#include "runtime/data/odbc/table_driver.h"
#include "runtime/data/save_transaction.h"
#include "services/datamodel/datamodel_files.h"
#include "services/donor_rules/ban_months.h"
#include "services/donor_rules/donor_counters.h"
#include "services/layouts/check_open.h"
#include "tests/donations/import_db_fixture.h"
#include "tests/support/lock_waits.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

using namespace import_test;

// A donor number without a row is no failure, and a read that failed is never "no donor".
TEST_F(ImportDatabaseTest, NoSuchDonorIsToldApartFromAReadThatFailed) {
    runner.run([&] {
        CHECKOPEN(DAVATELJI, 1);
        DAVATELJI.clear();
        DAVATELJI->ID = 999;
        EXPECT_FALSE(DAVATELJI.get(DA_PRIMARY));
        EXPECT_TRUE(rt::data::noSuchRow()) << rt::errorCode();
        ASSERT_TRUE(db->execute("alter table davatelji change spol spol_x char(1)"));
        DAVATELJI->ID = 1;
        EXPECT_FALSE(DAVATELJI.get(DA_PRIMARY));
        EXPECT_FALSE(rt::data::noSuchRow()) << rt::errorCode();
        const services::BanMonths ban = services::BanMonths::read();
        const rt::Status dates = services::writeDonationDates(1, ban);
        ASSERT_FALSE(dates.ok());
        EXPECT_NE(rt::cp1250ToUtf8(dates.failure().sentence()).find("čitanje davatelja 1"),
                  std::string::npos)
            << rt::cp1250ToUtf8(dates.failure().sentence());
        rt::data::TableBase::closeAllOnThisThread();
    });
}

constexpr std::int32_t day = 81527;

// The connection of the calling thread's tables, made anew once for every time it was lost.
std::uint64_t connectionGeneration() {
    const auto* driver = dynamic_cast<const rt::data::odbc::TableDriver*>(DAVATELJI.driver());
    return driver != nullptr ? driver->connection()->generation() : 0;
}

// What a donation save does after adding the donation of donor 2: it reads the donor, through
// the program's own routine or through a caller that pays no heed to the read's outcome, and
// writes on.
struct AfterTheRead {
    const char* name;
    std::function<rt::Status(const services::BanMonths&)> goOn;
    const char* check; // a query of what the save wrote after the read
    const char* written;
};

const AfterTheRead throughDonationDates{
    "ThroughTheDonationDates",
    [](const services::BanMonths& ban) { return services::writeDonationDates(2, ban); },
    "select datzaddarivanja from davatelji where id = 2", "81527"};

const AfterTheRead heedless{"ByACallerThatDropsTheReadsOutcome",
                            [](const services::BanMonths&) -> rt::Status {
                                DAVATELJI.clear();
                                DAVATELJI->ID = 2;
                                static_cast<void>(DAVATELJI.get(DA_PRIMARY));
                                if (!QXSELECT.sql("update davatelji set adresa = 'Stanica' "
                                                  "where id = 1")) {
                                    return rt::Failure::now("adresa");
                                }
                                return {};
                            },
                            "select adresa from davatelji where id = 1", "Stanica"};

class DeadlockedReadTest : public ImportDatabaseTest,
                           public ::testing::WithParamInterface<AfterTheRead> {
protected:
    std::string table(const std::string& name) const { return "`" + db->name() + "`." + name; }
};

// The station's read of donor 2 is a locking one (its session is serializable), so that one
// server gives at that read the deadlock that a cluster gives to any read of a transaction
// whose rows another server has just written. The other station holds donor 2 and many other
// rows (it is the heavier, so the server ends the station's transaction); once the server shows
// the station waiting at the read, it asks for the station's new donation: a deadlock, at once.
TEST_P(DeadlockedReadTest, ASaveWhoseReadMetADeadlockIsSavedAgainWhole) {
    sql("insert into davatelji (id, prezime, ime, spol) select 100 + seq, concat('P', seq), "
        "'Ana', 'Z' from seq_1_to_60");
    auto other = rt::data::odbc::Connection::connect(
        rt::data::odbcConnectionString(*rt::data::parseOdbcOwner(db->owner())));
    ASSERT_TRUE(other) << rt::fileError();
    ASSERT_TRUE(other->begin(std::chrono::seconds(120)));
    ASSERT_TRUE(other->execute("UPDATE " + table("davatelji") +
                               " SET adresa = 'Druga' WHERE id = 2 OR id > 100"));
    std::atomic<bool> finished = false;
    std::string waitingRead;
    bool otherWrote = false;
    bool otherCommitted = false;
    std::thread otherStation([&] {
        while (!finished && waitingRead.empty()) {
            if (const auto wait = testsupport::lockWaitIn(db->name())) {
                waitingRead = wait->statement;
            }
        }
        // Returns once the server has ended one of the two: the station, the lighter.
        otherWrote = other->execute("UPDATE " + table("evidencija") +
                                    " SET id_davatelja = id_davatelja WHERE id = 20");
        otherCommitted = other->commit();
    });
    rt::Status saved;
    int attempts = 0;
    std::uint64_t generationBefore = 0;
    std::uint64_t generationAfter = 0;
    const auto boxes = runner.run([&] {
        for (rt::data::TableBase* t :
             std::initializer_list<rt::data::TableBase*>{&DAVATELJI, &EVIDENCIJA, &QXSELECT}) {
            CHECKOPEN(*t, 1);
        }
        const services::BanMonths ban = services::BanMonths::read();
        generationBefore = connectionGeneration();
        saved = rt::data::runSave(
            {&DAVATELJI, &EVIDENCIJA, &QXSELECT},
            [&]() -> rt::Status {
                ++attempts;
                if (!QXSELECT.sql("SET SESSION TRANSACTION ISOLATION LEVEL SERIALIZABLE")) {
                    return rt::Failure::now("izolacija");
                }
                EVIDENCIJA.clear();
                EVIDENCIJA->ID = 20;
                EVIDENCIJA->ID_DAVATELJA = 2;
                EVIDENCIJA->PREZIME = "Kovac";
                EVIDENCIJA->IME = "Iva";
                EVIDENCIJA->SPOL = "Z";
                EVIDENCIJA->ID_AKCIJE = 1;
                EVIDENCIJA->DATUM = day;
                EVIDENCIJA->ID_DAVALISTA = 3;
                EVIDENCIJA->PRISTUPODBIJEN = "NE";
                if (!EVIDENCIJA.add()) {
                    return rt::Failure::now("davanje");
                }
                return GetParam().goOn(ban);
            },
            std::chrono::seconds(60));
        generationAfter = connectionGeneration();
        finished = true;
        rt::data::TableBase::closeAllOnThisThread();
    });
    finished = true;
    otherStation.join();
    EXPECT_TRUE(boxes.empty());
    // The station waited at its read of the donor; the other station's write came through.
    EXPECT_NE(waitingRead.find("davatelji"), std::string::npos) << waitingRead;
    EXPECT_TRUE(otherWrote);
    EXPECT_TRUE(otherCommitted);
    // Told saved after the second try, and stored once, every row of it.
    ASSERT_TRUE(saved.ok()) << rt::cp1250ToUtf8(saved.failure().sentence());
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(value("select group_concat(concat_ws('|', id, id_davatelja, datum)) from "
                    "evidencija"),
              "20|2|" + std::to_string(day));
    EXPECT_EQ(value(GetParam().check), GetParam().written);
    EXPECT_EQ(value("select count(*) from davatelji where adresa = 'Druga'"), "61");
    // The save ran again at once, on the same session: on a single server a deadlock's
    // transaction is rolled back in place, and nothing made the connection anew.
    EXPECT_EQ(generationAfter, generationBefore);
}

INSTANTIATE_TEST_SUITE_P(Reads, DeadlockedReadTest,
                         ::testing::Values(throughDonationDates, heedless),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
