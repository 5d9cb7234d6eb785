// One rule for a donor's counts, last-donation and ban dates, whichever way a donation came
// in: the same donation and the same refusal entered through the donation form's save, the
// older form's save, the import's posting (in batches and row by row), the import of a new
// donor ("3.a" then the posting), the batch correction of the dates and the recomputation of
// a drive leave the same donor row, and the recomputation of the drive then finds nothing to
// change. A donor left without a donation row keeps his stored date, and a donor without a
// date has no ban, whichever way recomputes them.

#include "donations/donation_save.h"
#include "donations/import/completion.h"
#include "donations/import/posting.h"
#include "donations/import/posting_row.h"
#include "donations/older_donation_counters.h"
#include "donations/upkeep/batch_corrections_jobs.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/date.h"
#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "services/donor_rules/donor_counters.h"
#include "services/donor_rules/row_numbers.h"
#include "tests/donations/import_db_fixture.h"
#include "tests/support/new_donation.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace import_test;
using donations::DonationRequest;

constexpr std::int32_t drive = 1;
constexpr std::int32_t driveDay = 81517; // 05.03.2024, the day of drive 1
constexpr std::int32_t earlierDay = 81400;
constexpr std::int32_t earlierDrive = 9;

// How a donation (or refusal) of the donor at drive 1 comes in.
struct Path {
    const char* name;
    std::function<void(std::int32_t donor, bool refused)> enter;
};

void expectSaved(const donations::DonationSaveResult& result) {
    EXPECT_EQ(result.kind, donations::DonationSaveResult::Kind::Saved) << result.error;
}

// The donation form's save: the row as the form holds it once the donor and the drive were
// taken.
void throughDonationForm(std::int32_t donor, bool refused) {
    ASSERT_TRUE(fillNewDonation(
        {.donor = donor, .drive = drive, .day = driveDay, .site = 3, .siteName = "Dom zdravlja"}))
        << rt::errorText();
    const std::uint16_t proposed = EVIDENCIJA->BRDAVANJA;
    EVIDENCIJA->PRISTUPODBIJEN = refused ? "DA" : "NE";
    expectSaved(donations::saveDonation(DonationRequest::Insert, EvidencijaRecord{}, proposed));
}

// The older form's save with its own counter moves.
void throughOlderForm(std::int32_t donor, bool refused) {
    ASSERT_TRUE(fillNewDonation(
        {.donor = donor, .drive = drive, .day = driveDay, .site = 3, .siteName = "Dom zdravlja"}))
        << rt::errorText();
    EVIDENCIJA->PRISTUPODBIJEN = refused ? "DA" : "NE";
    const EvidencijaRecord none{};
    expectSaved(donations::saveDonation(
        DonationRequest::Insert, none,
        donations::olderFormCounterMoves(DonationRequest::Insert, none, EVIDENCIJA.record()),
        false));
}

// The staged row of the donor as a list holds it: "Dao krv" and the donor's total with this
// donation.
void stageRow(std::int32_t donor, bool refused) {
    PODCSV.clear();
    PODCSV->IDDAVATELJA = donor;
    PODCSV->IDAKCIJE = drive;
    PODCSV->SIFDAVALISTA = 3;
    PODCSV->NAZIVDAVALISTA = "Dom zdravlja";
    PODCSV->DATUM = driveDay;
    PODCSV->BROJ = refused ? 5 : 6;
    PODCSV->PREZIME = "Horvat";
    PODCSV->IME = "Ivan";
    PODCSV->SPOL = "M";
    PODCSV->DAOKRV = refused ? "NE" : "DA";
}

void throughImportPosting(std::int32_t donor, bool refused) {
    stageRow(donor, refused);
    ASSERT_TRUE(PODCSV.add()) << rt::errorText();
    const donations::PostingOutcome outcome = donations::postStagedRows({});
    EXPECT_EQ(outcome.posted, 1);
    EXPECT_TRUE(outcome.failures.empty()) << outcome.failures.front();
}

void throughImportRowByRow(std::int32_t donor, bool refused) {
    stageRow(donor, refused);
    services::RowNumbers numbers(EVIDENCIJA, "EVI:ID");
    const services::BanMonths ban = services::BanMonths::read();
    donations::PostingLookups lookups(ban);
    donations::PostingOutcome outcome;
    donations::postRow(numbers, lookups, outcome);
    EXPECT_EQ(outcome.posted, 1);
    EXPECT_TRUE(outcome.failures.empty()) << outcome.failures.front();
}

// A donation row written as another program left it, the donor's dates untouched; then the
// way that puts the dates right.
void insertRowOnly(std::int32_t donor, bool refused) {
    ASSERT_TRUE(fillNewDonation(
        {.donor = donor, .drive = drive, .day = driveDay, .site = 3, .siteName = "Dom zdravlja"}))
        << rt::errorText();
    EVIDENCIJA->PRISTUPODBIJEN = refused ? "DA" : "NE";
    // A bare row as another program would write it: it brings its own number.
    EVIDENCIJA->ID = static_cast<std::int32_t>(
        services::RowNumbers(EVIDENCIJA, "EVI:ID").highest().value_or(0) + 1);
    ASSERT_TRUE(EVIDENCIJA.add()) << rt::errorText();
    if (!refused) {
        DAVATELJI.clear();
        DAVATELJI->ID = donor;
        ASSERT_TRUE(DAVATELJI.get(DA_PRIMARY));
        DAVATELJI->BROJDAVANJA += 1;
        ASSERT_TRUE(DAVATELJI.put()) << rt::errorText();
    }
}

void throughBatchCorrection(std::int32_t donor, bool refused) {
    insertRowOnly(donor, refused);
    donations::BatchProgress progress;
    EXPECT_EQ(donations::runBatchCorrection(2, progress).substr(0, 8), "Upisano ");
}

void throughDriveRecompute(std::int32_t donor, bool refused) {
    insertRowOnly(donor, refused);
    EXPECT_TRUE(AZURIRAJDATUMEDAVANJAZABRANE(donor).ok()) << rt::errorText();
}

const std::vector<Path>& paths() {
    static const std::vector<Path> all{
        {"donation form", throughDonationForm},
        {"older donation form", throughOlderForm},
        {"import posting", throughImportPosting},
        {"import posting row by row", throughImportRowByRow},
        {"batch correction of the dates", throughBatchCorrection},
        {"recomputation of the drive", throughDriveRecompute},
    };
    return all;
}

class DonorDatesPathsTest : public ImportDatabaseTest {
protected:
    void SetUp() override {
        ImportDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        sql("insert into akcije (id, opis, datum, opis_davalista) values (" +
            std::to_string(earlierDrive) + ", 'Ranija', " + std::to_string(earlierDay) +
            ", 'Dom zdravlja')");
    }

    // A donor of the path: a man with 2 donations carried over and 3 recorded, the last of
    // them stored at the earlier drive, his dates by that donation.
    void addDonor(std::int32_t id) {
        const std::string n = std::to_string(id);
        sql("insert into davatelji (id, prezime, ime, spol, brojdarivanjado, brojdavanja, "
            "datzaddarivanja, zabranadarivanjado) values (" +
            n + ", 'Horvat', 'Ivan" + n + "', 'M', 2, 3, " + std::to_string(earlierDay) + ", " +
            std::to_string(services::banUntil(earlierDay, 3)) + ")");
        sql("insert into evidencija (id, id_davatelja, prezime, ime, spol, datum, id_akcije, "
            "id_davalista, pristupodbijen, brdavanja) values (" +
            std::to_string(1000 + id) + ", " + n + ", 'Horvat', 'Ivan', 'M', " +
            std::to_string(earlierDay) + ", " + std::to_string(earlierDrive) + ", 3, 'NE', 5)");
    }

    std::string donorRow(std::int32_t id) {
        return value("select concat_ws('|', brojdarivanjado, brojdavanja, datzaddarivanja, "
                     "zabranadarivanjado) from davatelji where id = " +
                     std::to_string(id));
    }
};

TEST_F(DonorDatesPathsTest, TheSameDonationOrRefusalLeavesTheSameDonorWhicheverWayItCameIn) {
    // The ban runs 3 months (a man) from the drive's day, a refusal's too.
    const std::string ban = std::to_string(rt::date(6, 5, 2024));
    const struct {
        bool refused;
        std::string row;
    } entries[] = {{false, "2|4|81517|" + ban}, {true, "2|3|81517|" + ban}};
    // A donor of his own for each entry and path, all there before the first comes in.
    constexpr std::int32_t firstDonor = 11;
    const auto count = static_cast<std::int32_t>(std::size(entries) * paths().size());
    for (std::int32_t donor = firstDonor; donor < firstDonor + count; ++donor) {
        addDonor(donor);
    }
    std::int32_t id = firstDonor - 1;
    for (const auto& entry : entries) {
        for (const Path& path : paths()) {
            SCOPED_TRACE(std::string(path.name) + (entry.refused ? ", refused" : ", given"));
            ++id;
            runner.run([&] {
                openForImport();
                PODCSV.empty();
                path.enter(id, entry.refused);
            });
            EXPECT_EQ(donorRow(id), entry.row);
            // The drive's recomputation then finds nothing to change.
            std::string before = donorRow(id);
            runner.run([&] {
                openForImport();
                EXPECT_TRUE(AZURIRAJDATUMEDAVANJAZABRANE(id).ok());
            });
            EXPECT_EQ(donorRow(id), before);
        }
    }
}

// "3.a" adds a new donor with an award row "XX" for each category of his sex; an award row the
// server refuses is told with the category and the donor, the donor and the other rows stay.
TEST_F(DonorDatesPathsTest, AnAwardRowOfANewDonorThatCannotBeAddedIsTold) {
    sql("delete from katpriznanja");
    sql("insert into katpriznanja (id, opis, spol, min) values (1, 'Deset', 'M', 10), "
        "(2, 'Dvadeset', 'M', 20)");
    sql("create trigger no_second before insert on evidencijapriznanja for each row if "
        "new.kategorija = 2 then signal sqlstate '45000' set message_text = 'odbijeno'; end if");
    std::vector<std::string> told;
    int created = -1;
    runner.run([&] {
        openForImport();
        PODCSV.empty();
        stageRow(0, false);
        PODCSV->PREZIME = "Novak";
        PODCSV->GRESKA = 1;
        ASSERT_TRUE(PODCSV.add()) << rt::errorText();
        created = donations::createDonors(
            [&](const std::string& text) { told.push_back(rt::cp1250ToUtf8(text)); });
    });
    EXPECT_EQ(created, 1);
    ASSERT_EQ(told.size(), 1U) << ::testing::PrintToString(told);
    EXPECT_NE(told[0].find("Priznanje kategorije 2 davatelja Novak Ivan nije upisano: "),
              std::string::npos)
        << told[0];
    EXPECT_NE(told[0].find("odbijeno"), std::string::npos) << told[0];
    EXPECT_EQ(value("select group_concat(p.kategorija) from evidencijapriznanja p join davatelji "
                    "d on d.id = p.id_davatelja where d.prezime = 'Novak'"),
              "1");
}

// A new donor through "3.a" and the posting has the dates of a new donor entered at the
// desk and given the same donation or refusal there.
TEST_F(DonorDatesPathsTest, ANewDonorOfTheImportHasTheDatesOfOneEnteredAtTheDesk) {
    const std::string ban = std::to_string(rt::date(6, 5, 2024));
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "given");
        sql("delete from davatelji where prezime = 'Novak'");
        sql("delete from evidencija where prezime = 'Novak'");
        std::string imported;
        runner.run([&] {
            openForImport();
            PODCSV.empty();
            stageRow(0, refused);
            PODCSV->PREZIME = "Novak";
            PODCSV->IME = "Uvezeni";
            PODCSV->BROJ = refused ? 0 : 1;
            PODCSV->GRESKA = 1;
            ASSERT_TRUE(PODCSV.add()) << rt::errorText();
            const auto report = [](const std::string& text) { ADD_FAILURE() << text; };
            EXPECT_EQ(donations::createDonors(report), 1);
            EXPECT_EQ(donations::linkDonors(report), 1);
            const donations::PostingOutcome outcome = donations::postStagedRows({});
            EXPECT_EQ(outcome.posted, 1);
        });
        sql("insert into davatelji (id, prezime, ime, spol) values (90, 'Novak', 'Upisani', "
            "'M')");
        runner.run([&] {
            openForImport();
            throughDonationForm(90, refused);
        });
        const std::string row = "select concat_ws('|', brojdarivanjado, brojdavanja, "
                                "datzaddarivanja, zabranadarivanjado) from davatelji where "
                                "prezime = 'Novak' and ime = ";
        EXPECT_EQ(value(row + "'Uvezeni'"), value(row + "'Upisani'"));
        EXPECT_EQ(value(row + "'Uvezeni'"),
                  std::string(refused ? "0|0|" : "0|1|") + std::to_string(driveDay) + "|" + ban);
    }
}

// The ways that leave a donor without a donation row, or find him without one.
void deleteThroughDonationForm(std::int32_t donor) {
    EVIDENCIJA.clear();
    EVIDENCIJA->ID = 1000 + donor;
    ASSERT_TRUE(EVIDENCIJA.get(EVI_PRIMARY)) << rt::errorText();
    const EvidencijaRecord before = EVIDENCIJA.record();
    expectSaved(donations::saveDonation(DonationRequest::Delete, before));
}

void deleteThroughOlderForm(std::int32_t donor) {
    EVIDENCIJA.clear();
    EVIDENCIJA->ID = 1000 + donor;
    ASSERT_TRUE(EVIDENCIJA.get(EVI_PRIMARY)) << rt::errorText();
    const EvidencijaRecord before = EVIDENCIJA.record();
    expectSaved(donations::saveDonation(
        DonationRequest::Delete, before,
        donations::olderFormCounterMoves(DonationRequest::Delete, before, before), false));
}

void correctInBatch(std::int32_t) {
    donations::BatchProgress progress;
    EXPECT_EQ(donations::runBatchCorrection(2, progress).substr(0, 8), "Upisano ");
}

void recomputeForTheDrive(std::int32_t donor) {
    EXPECT_TRUE(AZURIRAJDATUMEDAVANJAZABRANE(donor).ok());
}

// A man with 40 donations carried over whose dates are kept (or not kept) without a donation
// row, whichever way recomputes them: a stored date stays and the ban runs from it, unless it
// was the date of the row just deleted; a donor without a date has no ban, but the batch
// correction leaves him alone as he is.
TEST_F(DonorDatesPathsTest, ADonorWithoutRowsKeepsHisStoredDateAndWithoutADateHasNoBan) {
    const std::int32_t stored = rt::date(10, 5, 2022);
    const std::string storedDates =
        std::to_string(stored) + "|" + std::to_string(rt::date(1, 5, 2023));
    const std::int32_t strayBan = rt::date(2, 29, 2000); // once computed from date 0
    const std::string noDate = "0|" + std::to_string(strayBan);
    const struct {
        const char* path;
        std::function<void(std::int32_t)> enter;
        bool withRow; // the row the way deletes
        std::int32_t last;
        std::string after;
    } cases[] = {
        {"donation form, his only row deleted", deleteThroughDonationForm, true, stored,
         storedDates},
        {"donation form, his only row deleted", deleteThroughDonationForm, true, 0, "0|0"},
        {"donation form, the row of his date deleted", deleteThroughDonationForm, true, earlierDay,
         "0|0"},
        {"older donation form, his only row deleted", deleteThroughOlderForm, true, stored,
         storedDates},
        {"older donation form, his only row deleted", deleteThroughOlderForm, true, 0, "0|0"},
        {"older donation form, the row of his date deleted", deleteThroughOlderForm, true,
         earlierDay, "0|0"},
        {"batch correction of the dates", correctInBatch, false, stored, storedDates},
        {"batch correction of the dates", correctInBatch, false, 0, noDate},
        {"recomputation of the drive", recomputeForTheDrive, false, stored, storedDates},
        {"recomputation of the drive", recomputeForTheDrive, false, 0, "0|0"},
    };
    constexpr std::int32_t donor = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.last == 0 ? ", date 0" : ", stored date"));
        sql("delete from davatelji");
        sql("delete from evidencija");
        const std::string n = std::to_string(donor);
        sql("insert into davatelji (id, prezime, ime, spol, brojdarivanjado, brojdavanja, "
            "datzaddarivanja, zabranadarivanjado) values (" +
            n + ", 'Horvat', 'Stjepan', 'M', 40, " + (c.withRow ? "1" : "0") + ", " +
            std::to_string(c.last) + ", " + std::to_string(strayBan) + ")");
        if (c.withRow) {
            sql("insert into evidencija (id, id_davatelja, prezime, ime, spol, datum, id_akcije, "
                "id_davalista, pristupodbijen, brdavanja) values (" +
                std::to_string(1000 + donor) + ", " + n + ", 'Horvat', 'Stjepan', 'M', " +
                std::to_string(earlierDay) + ", " + std::to_string(earlierDrive) +
                ", 3, 'NE', 41)");
        }
        runner.run([&] {
            openForImport();
            c.enter(donor);
        });
        EXPECT_EQ(value("select count(*) from evidencija"), "0");
        EXPECT_EQ(value("select concat_ws('|', datzaddarivanja, zabranadarivanjado) from "
                        "davatelji where id = " +
                        n),
                  c.after);
    }
}

// A donor that "3.a" makes has the row's date as his last donation and no ban until the row
// is posted: one whose row then fails to post is not a donor without a donation.
TEST_F(DonorDatesPathsTest, ADonorOfTheImportBeforeHisRowIsPostedHasItsDateAndNoBan) {
    for (const char* sex : {"M", "Z"}) {
        SCOPED_TRACE(sex);
        sql("delete from davatelji");
        runner.run([&] {
            openForImport();
            PODCSV.empty();
            stageRow(0, false);
            PODCSV->PREZIME = "Novak";
            PODCSV->SPOL = sex;
            PODCSV->BROJ = 1;
            PODCSV->GRESKA = 1;
            ASSERT_TRUE(PODCSV.add()) << rt::errorText();
            const auto report = [](const std::string& text) { ADD_FAILURE() << text; };
            EXPECT_EQ(donations::createDonors(report), 1);
        });
        EXPECT_EQ(value("select concat_ws('|', datzaddarivanja, zabranadarivanjado) from "
                        "davatelji where prezime = 'Novak'"),
                  std::to_string(driveDay) + "|0");
    }
}

} // namespace
