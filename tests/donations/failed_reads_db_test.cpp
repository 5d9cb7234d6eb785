// A read that fails inside a save fails the save: a station whose read of the donor is ended by
// a deadlock (the server has rolled the whole transaction back) saves again whole, and what a
// save told saved is stored, row by row. The read is a locking one here (the station's session
// is serializable), so that one server gives the deadlock that a cluster gives to any read of a
// transaction whose rows another node has just written.

#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/runtime_lock.h"
#include "runtime/data/odbc/table_driver.h"
#include "runtime/data/save_transaction.h"
#include "services/datamodel/datamodel_files.h"
#include "services/donor_rules/ban_months.h"
#include "services/donor_rules/donor_counters.h"
#include "services/layouts/check_open.h"
#include "tests/donations/import_db_fixture.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

using namespace import_test;

constexpr std::int32_t day = 81527;

// The connection of the calling thread's tables, made anew once for every time it was lost.
std::uint64_t connectionGeneration() {
    const auto* driver = dynamic_cast<const rt::data::odbc::TableDriver*>(DAVATELJI.driver());
    return driver != nullptr ? driver->connection()->generation() : 0;
}

// What a save does after adding the donation of donor 2: it reads the donor, through the
// program's own routine or through a caller that pays no heed to the read's outcome, and
// writes on.
struct AfterTheRead {
    const char* name;
    std::function<rt::Status(const services::BanMonths&)> goOn;
};

const AfterTheRead throughDonationDates{
    "through the donation dates",
    [](const services::BanMonths& ban) { return services::writeDonationDates(2, ban); }};

const AfterTheRead heedless{"by a caller that drops the read's outcome",
                            [](const services::BanMonths&) -> rt::Status {
                                DAVATELJI.clear();
                                DAVATELJI->ID = 2;
                                static_cast<void>(DAVATELJI.get(DA_PRIMARY));
                                if (!QXSELECT.sql("update davatelji set napomena = 'stanica' "
                                                  "where id = 1")) {
                                    return rt::Failure::now("napomena");
                                }
                                return {};
                            }};

class FailedReadTest : public ImportDatabaseTest,
                       public ::testing::WithParamInterface<AfterTheRead> {
protected:
    std::string table(const std::string& name) const { return "`" + db->name() + "`." + name; }

    // Until the server shows a transaction waiting for a row lock.
    bool aTransactionWaits() {
        for (int asked = 0; asked < 1'000'000; ++asked) {
            const auto found = db->rows("SELECT COUNT(*) FROM information_schema.innodb_trx "
                                        "WHERE trx_state = 'LOCK WAIT'");
            if (!found.empty() && found.front().front() != "0") {
                return true;
            }
        }
        return false;
    }
};

TEST_P(FailedReadTest, ASaveWhoseReadMetADeadlockIsSavedAgainWholeOrToldFailed) {
    sql("insert into davatelji (id, prezime, ime, spol) select 100 + seq, concat('P', seq), "
        "'Ana', 'Z' from seq_1_to_60");
    // The other workstation holds donor 2 and many more rows, which makes it the heavier.
    sql("START TRANSACTION");
    sql("UPDATE " + table("davatelji") + " SET napomena = 'druga' WHERE id = 2 OR id > 100");
    rt::Status saved;
    int attempts = 0;
    std::uint64_t generationBefore = 0;
    std::uint64_t generationAfter = 0;
    std::thread station([&] {
        runner.run([&] {
            for (rt::data::TableBase* t :
                 std::initializer_list<rt::data::TableBase*>{&DAVATELJI, &EVIDENCIJA, &QXSELECT}) {
                CHECKOPEN(*t, 1);
            }
            ASSERT_TRUE(QXSELECT.sql("SET SESSION TRANSACTION ISOLATION LEVEL SERIALIZABLE"))
                << rt::fileError();
            const services::BanMonths ban = services::BanMonths::read();
            generationBefore = connectionGeneration();
            saved = rt::data::runSave(
                {&DAVATELJI, &EVIDENCIJA, &QXSELECT},
                [&]() -> rt::Status {
                    ++attempts;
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
            rt::data::TableBase::closeAllOnThisThread();
        });
    });
    {
        const rt::RuntimeUnlock unlock;
        // The station waits for donor 2; now the other workstation wants the station's new
        // donation: a deadlock, which ends the lighter of the two, the station's.
        EXPECT_TRUE(aTransactionWaits());
        EXPECT_TRUE(db->rows("SELECT id FROM " + table("evidencija") + " WHERE id = 20 FOR UPDATE")
                        .empty());
        sql("COMMIT");
        station.join();
    }
    ASSERT_TRUE(saved.ok()) << rt::cp1250ToUtf8(saved.failure().sentence());
    EXPECT_EQ(attempts, 2);
    // Told saved: stored, every row of it.
    EXPECT_EQ(value("select concat(id_davatelja, '|', datum) from evidencija where id = 20"),
              "2|" + std::to_string(day));
    if (std::string(GetParam().name) == throughDonationDates.name) {
        EXPECT_EQ(value("select datzaddarivanja from davatelji where id = 2"), std::to_string(day));
    } else {
        EXPECT_EQ(value("select napomena from davatelji where id = 1"), "stanica");
    }
    EXPECT_EQ(value("select napomena from davatelji where id = 2"), "druga");
    // The read ran again at once on the same connection: nothing waited for a lost reply.
    EXPECT_EQ(generationAfter, generationBefore);
}

INSTANTIATE_TEST_SUITE_P(Reads, FailedReadTest, ::testing::Values(heedless), [](const auto& info) {
    return std::string(info.param.name) == throughDonationDates.name ? "ThroughDonationDates"
                                                                     : "Heedless";
});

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

} // namespace
