// Entering 1,000 donations into one drive through the donation form's save, over 1,000,000
// donors and 5,000,000 donations, beside the plain statements that the same save needs (the
// donation insert, the donor's counter update and the updates of the donor's award rows) sent
// directly in one transaction. BM_PotvrdaPaired times the whole path of "&Potvrda" (the keyed
// reads of the donor, his settlement and organisation, the drive and the site that the form
// makes of its number fields, the check that the donor is not at the drive yet, and the save)
// paired with the direct statements in the same iterations (paired_timing.h): its "ratio" is
// the form's mean over the statements' mean, read from one run.
//
// Needs the private MariaDB (source .local/db/env.sh). The data are loaded once into the
// database vomar_bench_donations (a few minutes), which later runs reuse; every run first
// removes the donations that an earlier run entered. --quick: 2,000 donors and 10,000
// donations in vomar_bench_donations_quick, 20 donations per case.

#include "benchmarks/support/ban_months.h"
#include "benchmarks/support/bench_database.h"
#include "benchmarks/support/paired_timing.h"
#include "benchmarks/support/quick_mode.h"
#include "donations/donation_lookups.h"
#include "donations/donation_save.h"
#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "runtime/data/odbc/api.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/donor_rules/donor_counters.h"
#include "services/donor_rules/row_numbers.h"
#include "services/donor_rules/vrati.h"
#include "services/layouts/check_open.h"
#include "tests/support/new_donation.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The run's size: 1,000,000 donors with five donations each, or a few in the quick mode.
int donorCount = 1'000'000;
std::int64_t donationCount = 5'000'000;
int entered = 1'000;                    // donations per benchmark run
constexpr int formDrive = 1;            // the drive the form path enters into (empty at the start)
constexpr int directDrive = 7;          // the drive of the direct statements
constexpr int firstFormDonor = 1;       // donors 1 to 1,000 go through the form
constexpr int firstDirectDonor = 1'001; // donors 1,001 to 2,000 through the statements
constexpr std::int32_t driveDate = 81527;
std::string databaseName = "vomar_bench_donations";

using rt::data::odbc::Parameter;

using benchdb::env;
using benchdb::owner;

// The data of the benchmark, set-based from the server's number sequences. Donors of even
// number are men; every donor has five donations, on drives 2 to 6; donors 1 to 2,000 have
// their award rows.
std::vector<std::string> loadStatements() {
    const std::string donors = std::to_string(donorCount);
    const std::string donations = std::to_string(donationCount);
    return {
        "INSERT INTO davalista (id, naziv) VALUES (1, 'Dom zdravlja')",
        "INSERT INTO akcije (id, opis, datum, dodatuma, id_davalista, opis_davalista) SELECT seq, "
        "CONCAT('Akcija ', seq), 81000 + seq, 81000 + seq, 1, 'Dom zdravlja' FROM seq_1_to_7",
        "INSERT INTO naselja (sifranaselja, nazivnaselja, ptt) VALUES (1, 'Zagreb', '10000')",
        "INSERT INTO organizacije (id, naziv) VALUES (1, 'Pliva')",
        benchdb::awardCategoriesInsert,
        "INSERT INTO davatelji (id, prezime, ime, spol, datumr, krvnagrupa, mjesto, adresa, "
        "brojdavanja, brojdarivanjado, datzaddarivanja) SELECT seq, CONCAT('Prezime', seq % 997), "
        "CONCAT('Ime', seq % 101), IF(seq % 2 = 0, 'M', 'Z'), 60000 + seq % 20000, 'A+', "
        "'Zagreb', CONCAT('Ilica ', seq % 300), 5, seq % 40, 81006 FROM seq_1_to_" +
            donors,
        // The donors that the cases enter live in a settlement and work in an organisation.
        "UPDATE davatelji SET id_prebivalista = 1, id_organizacije = 1 WHERE id <= 2000",
        "INSERT INTO evidencija (id, id_davatelja, prezime, ime, datum, id_akcije, id_davalista, "
        "nazivdavalista, pristupodbijen, spol, krvnagrupa, brdavanja) SELECT seq, "
        "(seq - 1) % " +
            donors + " + 1, CONCAT('Prezime', ((seq - 1) % " + donors +
            " + 1) % 997), CONCAT('Ime', ((seq - 1) % " + donors +
            " + 1) % 101), 81002 + (seq - 1) DIV " + donors + ", 2 + (seq - 1) DIV " + donors +
            ", 1, 'Dom zdravlja', 'NE', IF(((seq - 1) % " + donors +
            " + 1) % 2 = 0, 'M', 'Z'), 'A+', 1 + (seq - 1) DIV " + donors + " FROM seq_1_to_" +
            donations,
        "INSERT INTO evidencijapriznanja (id, id_davatelja, prezime, ime, kategorija, "
        "primiopriznanje) SELECT (d.seq - 1) * 23 + k.id, d.seq, CONCAT('Prezime', d.seq % 997), "
        "CONCAT('Ime', d.seq % 101), k.id, IF(k.min <= 5 + d.seq % 40, 'NE', 'XX') FROM "
        "seq_1_to_2000 d JOIN katpriznanja k ON k.spol = IF(d.seq % 2 = 0, 'M', 'Z')",
    };
}

bool loadDatabase() {
    return benchdb::loadOnce(databaseName, EVIDENCIJA, donationCount, loadStatements(),
                             std::to_string(donorCount) + " donors and " +
                                 std::to_string(donationCount) + " donations");
}

// Loads the database once per process (the first benchmark that asks).
bool prepareDatabase() {
    static const bool ready = loadDatabase();
    return ready;
}

// Takes back what an earlier run entered: the donations of the two drives and the counters
// and dates of the donors that they counted for.
void resetRun() {
    auto connection = rt::data::odbc::threadConnection(owner(databaseName));
    connection->execute("DELETE FROM evidencija WHERE id_akcije IN (1, 7)");
    connection->execute("UPDATE davatelji SET brojdavanja = 5, datzaddarivanja = 81006 WHERE id "
                        "<= 2000");
}

void openTables() {
    for (rt::data::TableBase* table : {static_cast<rt::data::TableBase*>(&DAVATELJI),
                                       static_cast<rt::data::TableBase*>(&EVIDENCIJA),
                                       static_cast<rt::data::TableBase*>(&EVIDENCIJAPRIZNANJA),
                                       static_cast<rt::data::TableBase*>(&KATPRIZNANJA),
                                       static_cast<rt::data::TableBase*>(&AKCIJE),
                                       static_cast<rt::data::TableBase*>(&QXSELECT)}) {
        CHECKOPEN(*table, 1);
    }
}

// The row as the form has it once the donor and the drive are copied into it.
void fillRow(std::int32_t donor, std::int32_t drive) {
    fillNewDonation({.donor = donor, .drive = drive, .day = driveDate, .siteName = "Dom zdravlja"});
}

// What "&Potvrda" does once the fields are filled: the check that the donor has no donation
// at the drive yet and the save in one transaction, which also sets the donor's dates
// (`whole`); or the transaction alone.
void formSave(benchmark::State& state, bool whole) {
    if (!prepareDatabase()) {
        state.SkipWithError("no benchmark database");
        return;
    }
    resetRun();
    openTables();
    benchsupport::setBanMonths();
    const EvidencijaRecord none{};
    std::int32_t donor = firstFormDonor;
    for (auto _ : state) {
        state.PauseTiming();
        fillRow(donor, formDrive);
        state.ResumeTiming();
        const std::string check =
            "select count(*) from evidencija where id_davatelja=" + std::to_string(donor) +
            " and id_akcije=" + std::to_string(formDrive);
        if (whole && rt::valInteger(VRATI(check)) != 0) {
            state.SkipWithError("the donor is at the drive already");
            return;
        }
        const auto result = donations::saveDonation(donations::DonationRequest::Insert, none);
        if (result.kind != donations::DonationSaveResult::Kind::Saved) {
            state.SkipWithError(("the save failed: " + result.error).c_str());
            return;
        }
        ++donor;
    }
}

void BM_FormSave(benchmark::State& state) {
    formSave(state, true);
}
void BM_FormSaveTransaction(benchmark::State& state) {
    formSave(state, false);
}

// The same work as plain statements in one transaction: the insert, the counter and one
// update per award row of the donor's sex.
class DirectStatements {
public:
    DirectStatements()
        : connection_(rt::data::odbc::threadConnection(owner(databaseName))), insert_(connection_),
          counter_(connection_), award_(connection_) {
        insert_.prepare("INSERT INTO evidencija (id, id_davatelja, prezime, ime, datum, "
                        "id_akcije, id_davalista, nazivdavalista, pristupodbijen, spol, "
                        "krvnagrupa, brdavanja) VALUES (?, ?, ?, ?, ?, ?, 1, 'Dom zdravlja', "
                        "'NE', ?, 'A+', ?)");
        counter_.prepare("UPDATE davatelji SET brojdavanja = brojdavanja + 1 WHERE id = ?");
        award_.prepare("UPDATE evidencijapriznanja SET primiopriznanje = IF(? < ?, 'XX', "
                       "IF(primiopriznanje = 'DA', 'DA', 'NE')) WHERE id_davatelja = ? AND "
                       "kategorija = ?");
    }

    // One donation of `donor` at the direct drive; false when a statement failed.
    bool enter(std::int64_t donor) {
        struct Category {
            std::int64_t id;
            std::int64_t minimum;
        };
        static const std::vector<Category> men = {{1, 1},   {2, 10},   {3, 20},  {4, 30},
                                                  {5, 40},  {6, 50},   {7, 75},  {8, 100},
                                                  {9, 125}, {10, 150}, {11, 200}};
        static const std::vector<Category> women = {{12, 1},   {13, 5},   {14, 10},  {15, 20},
                                                    {16, 25},  {17, 35},  {18, 55},  {19, 75},
                                                    {20, 100}, {21, 125}, {22, 150}, {23, 200}};
        const bool man = donor % 2 == 0;
        const std::int64_t total = 6 + donor % 40;
        connection_->begin(std::chrono::seconds(2));
        bool written = insert_.execute(
            {Parameter::of(number_--), Parameter::of(donor),
             Parameter::of("Prezime" + std::to_string(donor % 997)),
             Parameter::of("Ime" + std::to_string(donor % 101)),
             Parameter::of(std::int64_t{driveDate}), Parameter::of(std::int64_t{directDrive}),
             Parameter::of(std::string(man ? "M" : "Z")), Parameter::of(total)});
        written = written && counter_.execute({Parameter::of(donor)});
        for (const Category& c : man ? men : women) {
            written = written && award_.execute({Parameter::of(total), Parameter::of(c.minimum),
                                                 Parameter::of(donor), Parameter::of(c.id)});
        }
        return written && connection_->commit();
    }

private:
    std::shared_ptr<rt::data::odbc::Connection> connection_;
    rt::data::odbc::Statement insert_;
    rt::data::odbc::Statement counter_;
    rt::data::odbc::Statement award_;
    // Counted down, below the numbers that the form's saves take (the highest + 1) once the
    // first of these stands: the two never meet when their iterations alternate.
    std::int64_t number_ = 20'000'000;
};

void BM_DirectStatements(benchmark::State& state) {
    if (!prepareDatabase()) {
        state.SkipWithError("no benchmark database");
        return;
    }
    resetRun();
    DirectStatements direct;
    std::int64_t donor = firstDirectDonor;
    for (auto _ : state) {
        if (!direct.enter(donor)) {
            state.SkipWithError(("a statement failed: " + rt::fileError()).c_str());
            return;
        }
        ++donor;
    }
}

// The whole of "&Potvrda" on a filled form: the keyed read of every number field that names a
// row (donor, settlement, organisation, drive, site), the check that the donor is not at the
// drive yet, and the save; "" or what failed.
std::string potvrda() {
    for (const auto& lookup : donations::lookups()) {
        if (lookup.value() != 0 && !lookup.read()) {
            return std::string("no row for ") + lookup.field;
        }
    }
    const std::string check = "select count(*) from evidencija where id_davatelja=" +
                              std::to_string(EVIDENCIJA->ID_DAVATELJA) +
                              " and id_akcije=" + std::to_string(EVIDENCIJA->ID_AKCIJE);
    if (rt::valInteger(VRATI(check)) != 0) {
        return "the donor is at the drive already";
    }
    const EvidencijaRecord none{};
    const auto result =
        donations::saveDonation(donations::DonationRequest::Insert, none, EVIDENCIJA->BRDAVANJA);
    return result.kind == donations::DonationSaveResult::Kind::Saved
               ? std::string()
               : "the save failed: " + result.error;
}

void BM_PotvrdaPaired(benchmark::State& state) {
    if (!prepareDatabase()) {
        state.SkipWithError("no benchmark database");
        return;
    }
    resetRun();
    openTables();
    for (rt::data::TableBase* table : {static_cast<rt::data::TableBase*>(&NASELJA),
                                       static_cast<rt::data::TableBase*>(&ORGANIZACIJE),
                                       static_cast<rt::data::TableBase*>(&DAVALISTA)}) {
        CHECKOPEN(*table, 1);
    }
    benchsupport::setBanMonths();
    DirectStatements direct;
    benchpair::Pair pair;
    std::int32_t formDonor = firstFormDonor;
    std::int64_t directDonor = firstDirectDonor;
    std::string failed;
    bool written = true;
    for (auto _ : state) {
        // What the form holds once the donor was taken ("Trazi"), before "&Potvrda".
        fillRow(formDonor, formDrive);
        EVIDENCIJA->SIFRAMJESTA = DAVATELJI->ID_PREBIVALISTA;
        EVIDENCIJA->IDORG = DAVATELJI->ID_ORGANIZACIJE;
        pair.run(
            state, [&] { failed = potvrda(); }, [&] { written = direct.enter(directDonor); });
        if (!failed.empty() || !written) {
            state.SkipWithError(failed.empty() ? ("a statement failed: " + rt::fileError()).c_str()
                                               : failed.c_str());
            return;
        }
        ++formDonor;
        ++directDonor;
    }
    pair.report(state);
}
} // namespace

int main(int argc, char** argv) {
    const benchquick::Mode mode(argc, argv);
    benchmark::Initialize(&argc, argv);
    donorCount = mode.pick(donorCount, 2'000);
    donationCount = mode.pick(donationCount, std::int64_t{10'000});
    entered = mode.pick(entered, 20);
    databaseName = mode.database(databaseName);
    for (const auto& [name, run] : {std::pair{"BM_FormSave", &BM_FormSave},
                                    std::pair{"BM_FormSaveTransaction", &BM_FormSaveTransaction},
                                    std::pair{"BM_DirectStatements", &BM_DirectStatements}}) {
        benchmark::RegisterBenchmark(name, run)
            ->Iterations(entered)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("BM_PotvrdaPaired", BM_PotvrdaPaired)
        ->Iterations(entered)
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime();
    return benchquick::run(mode);
}
