// An office of 1, 2, 4 and 8 stations entering donations at once, each station a thread with a
// connection of its own, each save through the donation form's save: random donors of a
// register of 100,000 donors (each with the award rows of its sex) at random drives, and every
// tenth save of a station for one of a few donors that all stations share. Reported for each
// number of stations: the saves per second of all stations together, and the saves that
// failed, the donors recorded twice at a drive and the donors whose counts differ from their
// donation records, each of which makes the case fail.
//
// Needs the private MariaDB (source .local/db/env.sh). The data are loaded once into the
// database vomar_bench_stations (a minute or so), which later runs reuse; every case first
// takes back the donations of the case before. --quick: 2,000 donors in
// vomar_bench_stations_quick, 10 saves per station.

#include "benchmarks/support/ban_months.h"
#include "benchmarks/support/bench_database.h"
#include "benchmarks/support/quick_mode.h"
#include "donations/donation_save.h"
#include "runtime/core/error.h"
#include "runtime/core/runtime_lock.h"
#include "runtime/core/text.h"
#include "runtime/data/odbc/api.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/donor_rules/row_numbers.h"
#include "services/layouts/check_open.h"
#include "tests/support/new_donation.h"

#include <atomic>
#include <barrier>
#include <benchmark/benchmark.h>
#include <chrono>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

int donorCount = 100'000;
int savesPerStation = 300;
constexpr int drives = 20;
constexpr int sharedDonors = 8; // the donors that every station enters now and then
constexpr int sharedEvery = 10; // every tenth save of a station is for one of them
std::string databaseName = "vomar_bench_stations";

using benchdb::owner;

// Donors of even number are men; each has the award rows of the categories of its sex, none
// due yet; no donor has a donation. Drive d is on day 81000 + d.
std::vector<std::string> loadStatements() {
    const std::string donors = std::to_string(donorCount);
    return {
        "INSERT INTO davalista (id, naziv) VALUES (1, 'Dom zdravlja')",
        "INSERT INTO akcije (id, opis, datum, dodatuma, id_davalista, opis_davalista) SELECT seq, "
        "CONCAT('Akcija ', seq), 81000 + seq, 81000 + seq, 1, 'Dom zdravlja' FROM seq_1_to_" +
            std::to_string(drives),
        benchdb::awardCategoriesInsert,
        "INSERT INTO davatelji (id, prezime, ime, spol, datumr, krvnagrupa, mjesto, adresa, "
        "brojdavanja, brojdarivanjado) SELECT seq, CONCAT('Prezime', seq % 997), "
        "CONCAT('Ime', seq % 101), IF(seq % 2 = 0, 'M', 'Z'), 60000 + seq % 20000, 'A+', "
        "'Zagreb', CONCAT('Ilica ', seq % 300), 0, 0 FROM seq_1_to_" +
            donors,
        "INSERT INTO evidencijapriznanja (id, id_davatelja, prezime, ime, kategorija, "
        "primiopriznanje) SELECT (d.seq - 1) * 23 + k.id, d.seq, CONCAT('Prezime', d.seq % 997), "
        "CONCAT('Ime', d.seq % 101), k.id, 'XX' FROM seq_1_to_" +
            donors + " d JOIN katpriznanja k ON k.spol = IF(d.seq % 2 = 0, 'M', 'Z')",
    };
}

bool loadDatabase() {
    return benchdb::loadOnce(databaseName, DAVATELJI, donorCount, loadStatements(),
                             std::to_string(donorCount) + " donors");
}

bool prepareDatabase() {
    static const bool ready = loadDatabase();
    if (ready) {
        benchsupport::setBanMonths();
    }
    return ready;
}

// The register as loaded: no donation, every count 0, every award row not due.
void resetRun(rt::data::odbc::Connection& connection) {
    connection.execute("DELETE FROM evidencija");
    connection.execute("UPDATE davatelji SET brojdavanja = 0, datzaddarivanja = 0, "
                       "zabranadarivanjado = 0 WHERE brojdavanja <> 0 OR datzaddarivanja <> 0");
    connection.execute(
        "UPDATE evidencijapriznanja SET primiopriznanje = 'XX' WHERE primiopriznanje <> 'XX'");
}

std::int64_t count(const std::shared_ptr<rt::data::odbc::Connection>& connection,
                   const std::string& query) {
    rt::data::odbc::Statement statement(connection);
    rt::data::odbc::Row row;
    bool failed = false;
    if (!statement.executeDirect(query) || !statement.fetch(row, failed) || row.empty() ||
        !row[0]) {
        return -1;
    }
    return rt::valInteger(*row[0]);
}

// What the donation form holds once the donor and the drive were taken.
std::uint16_t fillRow(std::int32_t donor, std::int32_t drive) {
    fillNewDonation(
        {.donor = donor, .drive = drive, .day = 81000 + drive, .siteName = "Dom zdravlja"});
    return EVIDENCIJA->BRDAVANJA;
}

struct Tally {
    std::atomic<int> saved{0};
    std::atomic<int> atDrive{0}; // refused: the donor has a donation at the drive already
    std::atomic<int> failed{0};
    std::atomic<std::int64_t> busy{0}; // microseconds spent in the saves, all stations
};

// One station: its own thread, connection and record buffers, the program's code under the
// runtime lock as on a procedure thread (the lock is let go while the server works).
void station(int number, std::barrier<>& start, Tally& tally) {
    const rt::RuntimeLock lock;
    for (rt::data::TableBase* table : std::initializer_list<rt::data::TableBase*>{
             &DAVATELJI, &EVIDENCIJA, &EVIDENCIJAPRIZNANJA, &KATPRIZNANJA, &QXSELECT}) {
        CHECKOPEN(*table, 1);
    }
    std::mt19937 random(static_cast<std::uint32_t>(7919 * (number + 1)));
    std::uniform_int_distribution<std::int32_t> anyDonor(sharedDonors + 1, donorCount);
    std::uniform_int_distribution<std::int32_t> sharedDonor(1, sharedDonors);
    std::uniform_int_distribution<std::int32_t> anyDrive(1, drives);
    {
        const rt::RuntimeUnlock waiting;
        start.arrive_and_wait();
    }
    const EvidencijaRecord none{};
    for (int i = 0; i < savesPerStation; ++i) {
        const std::int32_t donor = i % sharedEvery == 0 ? sharedDonor(random) : anyDonor(random);
        const std::uint16_t proposed = fillRow(donor, anyDrive(random));
        const auto began = std::chrono::steady_clock::now();
        const auto result =
            donations::saveDonation(donations::DonationRequest::Insert, none, proposed);
        tally.busy += std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - began)
                          .count();
        using Kind = donations::DonationSaveResult::Kind;
        if (result.kind == Kind::Saved) {
            ++tally.saved;
        } else if (result.kind == Kind::AlreadyAtDrive) {
            ++tally.atDrive;
        } else {
            ++tally.failed;
            std::cerr << "station " << number << ": save failed (" << static_cast<int>(result.kind)
                      << ") " << result.error << "\n";
        }
    }
    rt::data::TableBase::closeAllOnThisThread();
}

void BM_Stations(benchmark::State& state) {
    if (!prepareDatabase()) {
        state.SkipWithError("no benchmark database");
        return;
    }
    const int stations = static_cast<int>(state.range(0));
    auto connection = rt::data::odbc::threadConnection(owner(databaseName));
    if (!connection) {
        state.SkipWithError("no connection");
        return;
    }
    Tally tally;
    for (auto _ : state) {
        state.PauseTiming();
        resetRun(*connection);
        tally.saved = 0;
        tally.atDrive = 0;
        tally.failed = 0;
        tally.busy = 0;
        std::barrier<> start(stations + 1);
        std::vector<std::thread> threads;
        for (int s = 0; s < stations; ++s) {
            threads.emplace_back(station, s, std::ref(start), std::ref(tally));
        }
        start.arrive_and_wait();
        const auto began = std::chrono::steady_clock::now();
        for (auto& t : threads) {
            t.join();
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        state.SetIterationTime(seconds);
        state.counters["saves_per_s"] = tally.saved.load() / seconds;
        state.counters["ms_per_save"] =
            tally.saved + tally.atDrive == 0
                ? 0.0
                : static_cast<double>(tally.busy) / 1000.0 / (tally.saved + tally.atDrive);
        state.ResumeTiming();
    }
    const std::int64_t duplicates =
        count(connection, "SELECT COUNT(*) - COUNT(DISTINCT id_davatelja, id_akcije) "
                          "FROM evidencija");
    const std::int64_t mismatches = count(
        connection, "SELECT COUNT(*) FROM davatelji d LEFT JOIN (SELECT id_davatelja, COUNT(*) "
                    "n FROM evidencija WHERE pristupodbijen <> 'DA' GROUP BY id_davatelja) e ON "
                    "e.id_davatelja = d.id WHERE d.brojdavanja <> IFNULL(e.n, 0)");
    state.counters["saved"] = tally.saved.load();
    state.counters["at_drive"] = tally.atDrive.load();
    state.counters["failed"] = tally.failed.load();
    state.counters["duplicates"] = static_cast<double>(duplicates);
    state.counters["count_mismatches"] = static_cast<double>(mismatches);
    if (tally.failed != 0 || duplicates != 0 || mismatches != 0) {
        state.SkipWithError(("failed saves " + std::to_string(tally.failed) + ", duplicates " +
                             std::to_string(duplicates) + ", donors whose counts differ " +
                             std::to_string(mismatches))
                                .c_str());
    }
}

} // namespace

int main(int argc, char** argv) {
    const benchquick::Mode mode(argc, argv);
    benchmark::Initialize(&argc, argv);
    donorCount = mode.pick(donorCount, 2'000);
    savesPerStation = mode.pick(savesPerStation, 10);
    databaseName = mode.database(databaseName);
    benchmark::RegisterBenchmark("BM_Stations", BM_Stations)
        ->Arg(1)
        ->Arg(2)
        ->Arg(4)
        ->Arg(8)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return benchquick::run(mode);
}
