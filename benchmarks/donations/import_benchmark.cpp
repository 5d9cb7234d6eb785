// The import of donation lists over 1,000,000 donors: reading and staging a 20,000-row
// spreadsheet through the spreadsheet class (a block of rows at a time, with the lookups of each
// row) beside reading the same cells with the workbook reader alone; and posting 20,000 staged rows
// (in batches, each in a transaction of its own) beside the same inserts and updates sent directly
// in batches. StagingPaired times the staging and the reader alone in the same iterations; the
// server flushes its log at each commit meanwhile (outside the quick mode).
//
// Needs the private MariaDB (source .local/db/env.sh). The first run loads the donors into
// the database vomar_benchmark_import (about a minute); later runs reuse it.
//
// --history: the database keeps the history of changes (its store and the triggers of the
// register's tables, made as the program makes them); without it the database's triggers are
// dropped, so that two runs differing in this switch alone give the history's cost.

#include "benchmarks/support/bench_database.h"
#include "benchmarks/support/paired_timing.h"
#include "benchmarks/support/quick_mode.h"
#include "donations/import/posting.h"
#include "donations/import/reading.h"
#include "runtime/automation/ole_container.h"
#include "runtime/automation/workbook_files.h"
#include "runtime/core/date.h"
#include "runtime/core/error.h"
#include "runtime/data/odbc/api.h"
#include "runtime/data/odbc/owner.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/history/history_schema.h"
#include "services/office/msexcel_class.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// The run's size: 1,000,000 donors and 20,000 rows, or a few in the quick mode.
int donorCount = 1'000'000;
int rowCount = 20'000;
int donorStep = 50;                       // the staged rows name donors 50, 100, ..., 1,000,000
constexpr std::int32_t driveDate = 81517; // 05.03.2024
std::string databaseName = "vomar_benchmark_import";
// Where the spreadsheet is written: the system's temporary folder (the quick mode: a folder
// of this process's own, as test suites of several work trees may run at once).
std::filesystem::path workFolder = std::filesystem::temp_directory_path();

using benchdb::env;
using benchdb::owner;

std::shared_ptr<rt::data::odbc::Connection> admin;

bool run(const std::string& statement) {
    if (!admin->execute(statement)) {
        std::cerr << statement.substr(0, 200) << ": " << rt::fileError() << "\n";
        return false;
    }
    return true;
}

// Donors Ime<n> Prezime<n>, born on day 60000 + n % 20000, blood group A+, 5 carried and 10
// recorded donations; one site, one drive, the award categories of the base script's seed.
bool loadDatabase() {
    admin = rt::data::odbc::Connection::connect(rt::data::odbcConnectionString(rt::data::OdbcOwner{
        env("VOMAR_ODBC_DSN"), env("VOMAR_DB_USER"), env("VOMAR_DB_PASSWORD"), ""}));
    if (!admin) {
        std::cerr << "no database server: " << rt::fileError() << "\n";
        return false;
    }
    K_ODBC = owner(databaseName);
    K_BAZA = databaseName;
    OTVORITABELE();
    if (admin->execute(std::string("USE ") + databaseName) && DAVATELJI.open()) {
        if (DAVATELJI.records() == donorCount) {
            return true;
        }
        DAVATELJI.close();
    }
    std::cerr << "loading " << donorCount << " donors into " << databaseName << " ...\n";
    if (!benchdb::makeDatabase(*admin, databaseName)) {
        return false;
    }
    return run("INSERT INTO davatelji (id, prezime, ime, datumr, spol, krvnagrupa, aktivan, "
               "brojdarivanjado, brojdavanja, datzaddarivanja) SELECT seq, CONCAT('Prezime', "
               "seq), CONCAT('Ime', seq), 60000 + seq % 20000, 'M', 'A+', 'A', 5, 10, 80000 "
               "FROM seq_1_to_" +
               std::to_string(donorCount)) &&
           run("INSERT INTO davalista (id, naziv, adresa) VALUES (1, 'Dom zdravlja', 'Ulica 1')") &&
           run("INSERT INTO naselja (sifranaselja, nazivnaselja, ptt) VALUES (1, 'Zagreb', "
               "'10000')") &&
           run("INSERT INTO akcije (id, opis, datum, dodatuma, id_davalista, opis_davalista) "
               "VALUES (1, 'Akcija', 81517, 81517, 1, 'Dom zdravlja')") &&
           run("INSERT INTO katpriznanja (id, opis, spol, min) VALUES (1, 'deset', 'M', 11), "
               "(2, 'dvadeset', 'M', 20)") &&
           DAVATELJI.open() && DAVATELJI.records() == donorCount;
}

// A single value of a query on the administrator's connection; empty when it fails.
std::string valueOf(const std::string& query) {
    rt::data::odbc::Statement statement(admin);
    rt::data::odbc::Row row;
    bool failed = false;
    if (!statement.executeDirect(query) || !statement.fetch(row, failed) || row.empty() ||
        !row.front()) {
        return {};
    }
    return *row.front();
}

// The donors table with its indexes takes about 1.5 GB. The benchmark leaves the server's
// buffer pool as it is (a benchmark has no business with the server's settings, and changing
// the pool makes the server move its pages while the work is measured); it only tells when the
// pool is smaller than the donors, as the figures then tell the cache's luck rather than the
// work (start the private server with VOMAR_DB_BUFFER_POOL=2048 or more).
void tellASmallPool() {
    const std::string pool = valueOf("SELECT @@GLOBAL.innodb_buffer_pool_size");
    const std::string donors = valueOf(
        "SELECT data_length + index_length FROM information_schema.tables WHERE table_schema = '" +
        databaseName + "' AND table_name = 'davatelji'");
    if (!pool.empty() && !donors.empty() && std::stoll(pool) < std::stoll(donors)) {
        std::cerr << "The server's buffer pool (" << std::stoll(pool) / (1024 * 1024)
                  << " MB) is smaller than the donors (" << std::stoll(donors) / (1024 * 1024)
                  << " MB): the figures include reads from the disk.\n";
    }
}

// Waits until the server has purged the old versions of the rows that the reset changed
// (otherwise that purge runs beside the measured work), then reads the rows of the 20,000
// donors that a posting names, so that both the posting and the direct batches find them in
// the server's cache.
bool purgedAndCached() {
    return run("SET GLOBAL innodb_max_purge_lag_wait = 0") &&
           run("SELECT SUM(d.brojdavanja) FROM seq_1_to_" + std::to_string(rowCount) +
               " s JOIN davatelji d ON d.id = s.seq * " + std::to_string(donorStep));
}

// The state before a posting: no donations of the drive, the donors' counters and dates back.
bool resetPosting() {
    return run("DELETE FROM evidencija WHERE id_akcije = 1") &&
           run("UPDATE davatelji SET brojdarivanjado = 5, brojdavanja = 10, datzaddarivanja = "
               "80000, zabranadarivanjado = 0 WHERE id % " +
               std::to_string(donorStep) + " = 0") &&
           purgedAndCached();
}

int donorOf(int row) {
    return (row + 1) * donorStep;
}

// The spreadsheet of 20,000 rows in the layout of the import (row 1 titles).
std::filesystem::path writeSheet() {
    using rt::automation::Cell;
    using rt::automation::CellKind;
    const auto path = workFolder / "vomar_import_benchmark.xlsx";
    rt::automation::Workbook book;
    book.sheets.push_back(std::make_shared<rt::automation::Worksheet>("Davanja"));
    auto& sheet = *book.sheets.front();
    const auto text = [&](int row, int column, std::string value) {
        Cell& c = sheet.at(row, column);
        c.kind = CellKind::text;
        c.text = std::move(value);
    };
    for (int i = 0; i < rowCount; ++i) {
        const int row = i + 2;
        const int donor = donorOf(i);
        text(row, 2, "05.03.2024");
        text(row, 4, "Prezime" + std::to_string(donor));
        text(row, 5, "Ime" + std::to_string(donor));
        const int born = 60000 + donor % 20000;
        text(row, 6,
             std::to_string(rt::day(born)) + "." + std::to_string(rt::month(born)) + "." +
                 std::to_string(rt::year(born)));
        Cell& total = sheet.at(row, 8);
        total.kind = CellKind::number;
        total.number = 16;
        text(row, 9, "A");
        text(row, 10, "+");
        text(row, 11, "Ilica");
        text(row, 12, std::to_string(i % 300));
        text(row, 14, "Zagreb");
        text(row, 15, "DA");
        text(row, 17, "Dom zdravlja");
    }
    rt::automation::writeXlsx(book, path);
    return path;
}

class Host : public rt::automation::OleContainerHost {
public:
    rt::automation::OleContainer* oleContainer(std::int32_t) override { return &container_; }

private:
    rt::automation::OleContainer container_;
};

std::filesystem::path sheetFile;

// The tables of the import, opened directly (the staging file made anew), so that no message
// of the open-check waits for a user.
void openTables() {
    if (!PODCSV.isOpen()) {
        PODCSV.create();
        PODCSV.open();
    }
    for (rt::data::TableBase* t : std::initializer_list<rt::data::TableBase*>{
             &DAVATELJI, &EVIDENCIJA, &EVIDENCIJAPRIZNANJA, &KATPRIZNANJA, &DAVALISTA, &AKCIJE,
             &NASELJA, &QXSELECT}) {
        if (!t->isOpen() && !t->open()) {
            std::cerr << t->label() << ": " << rt::errorText() << " " << rt::fileError() << "\n";
        }
    }
}

// Takes --history out of the arguments; whether it was there.
bool takeHistorySwitch(int& argc, char** argv) {
    bool found = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--history") == 0) {
            found = true;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    return found;
}

// Drops every trigger of the database (the base schema has none: they are the history's).
bool dropTriggers() {
    std::vector<std::string> names;
    {
        rt::data::odbc::Statement statement(admin);
        rt::data::odbc::Row row;
        bool failed = false;
        if (!statement.executeDirect("SELECT TRIGGER_NAME FROM information_schema.TRIGGERS "
                                     "WHERE TRIGGER_SCHEMA = '" +
                                     databaseName + "'")) {
            std::cerr << "the triggers cannot be listed: " << rt::fileError() << "\n";
            return false;
        }
        while (statement.fetch(row, failed) && !row.empty() && row.front()) {
            names.push_back(*row.front());
        }
        if (failed) {
            return false;
        }
    }
    return std::all_of(names.begin(), names.end(), [](const std::string& name) {
        return run("DROP TRIGGER `" + databaseName + "`.`" + name + "`");
    });
}

// The history's triggers made (as the program makes them) or dropped.
bool keepHistory(bool kept) {
    std::cerr << (kept ? "with" : "without") << " the history's triggers\n";
    if (!kept) {
        return dropTriggers();
    }
    // Only the table the history is made through: the others open where the cases run.
    if (!QXSELECT.isOpen() && !QXSELECT.open()) {
        std::cerr << "QXSELECT: " << rt::errorText() << " " << rt::fileError() << "\n";
        return false;
    }
    std::vector<std::string> failed;
    if (!services::installHistory(QXSELECT, databaseName, failed)) {
        for (const auto& step : failed) {
            std::cerr << "the history: " << step << "\n";
        }
        return false;
    }
    return true;
}

// The workbook reader alone: every cell of the rows read, as the staging reads them.
void readSheetAlone() {
    const auto book = rt::automation::readWorkbook(sheetFile);
    const auto& sheet = *book.sheets.front();
    std::size_t bytes = 0;
    for (int row = 2; row < rowCount + 2; ++row) {
        for (int column = 2; column <= 17; ++column) {
            if (const auto* cell = sheet.find(row, column)) {
                bytes += cell->kind == rt::automation::CellKind::number
                             ? std::to_string(static_cast<long long>(cell->number)).size()
                             : cell->text.size();
            }
        }
    }
    benchmark::DoNotOptimize(bytes);
}

void BM_SheetReaderAlone(benchmark::State& state) {
    for (auto _ : state) {
        readSheetAlone();
    }
}

// The parts of a staging: opening the workbook; reading its rows with their lookups; adding
// the rows to the staging file. `part` 0 runs them all (the staging itself).
std::vector<PodcsvRecord> stagedRows;

// Reads the open sheet into the staging file as the import window does (the rows are added as
// their donors come in); what went wrong, or nothing.
std::string stageOpenSheet(vomar::office::MSEXCELCLASS& excel) {
    const auto cells = [&excel](std::int32_t first, std::int32_t last) {
        return excel.READBLOCK(first, donations::firstSheetColumn, last,
                               donations::lastSheetColumn);
    };
    std::string failure;
    auto sheet = donations::readSheetIntoStaging(cells, 2, rowCount + 1, {});
    if (sheet.rows.size() != static_cast<std::size_t>(rowCount) ||
        !donations::stageSheetRows(sheet, failure)) {
        return "the rows were not staged";
    }
    stagedRows = std::move(sheet.rows);
    for (std::size_t i = 0; i < stagedRows.size(); ++i) {
        if (stagedRows[i].IDDAVATELJA != donorOf(static_cast<int>(i))) {
            return "a row did not find its donor";
        }
    }
    return {};
}

// The staging (opening the workbook, reading and staging its rows) and the workbook reader
// alone timed in the same iterations (benchpair::Pair): the case's time is the staging's, the
// counter mean_ratio the staging's mean over the reader's.
void BM_StagingPaired(benchmark::State& state) {
    openTables();
    Host host;
    vomar::office::MSEXCELCLASS excel;
    excel.INIT(&host, 1, 1, 1, 0);
    benchpair::Pair pair;
    std::string failure;
    for (auto _ : state) {
        pair.run(
            state,
            [&] {
                excel.OPENFILE(sheetFile.string());
                excel.SELECTSHEET(1);
                failure = stageOpenSheet(excel);
                excel.SENDCOMMAND("ActiveWorkbook.Close(0)");
            },
            [] { readSheetAlone(); });
        if (!failure.empty()) {
            state.SkipWithError(failure.c_str());
            return;
        }
    }
    pair.report(state);
}

void sheetStaging(benchmark::State& state, int part) {
    openTables();
    Host host;
    vomar::office::MSEXCELCLASS excel;
    excel.INIT(&host, 1, 1, 1, 0);
    for (auto _ : state) {
        if (part == 3) {
            // Rows whose donors are known already: nothing waits for a lookup.
            state.PauseTiming();
            donations::SheetRows sheet;
            sheet.rows = stagedRows;
            state.ResumeTiming();
            std::string failure;
            if (!donations::stageSheetRows(sheet, failure)) {
                state.SkipWithError("the rows were not staged");
            }
            continue;
        }
        excel.OPENFILE(sheetFile.string());
        excel.SELECTSHEET(1);
        if (part != 1) {
            const auto cells = [&excel](std::int32_t first, std::int32_t last) {
                return excel.READBLOCK(first, donations::firstSheetColumn, last,
                                       donations::lastSheetColumn);
            };
            if (part == 0) {
                if (const std::string failure = stageOpenSheet(excel); !failure.empty()) {
                    state.SkipWithError(failure.c_str());
                }
            } else {
                int read = 0;
                bool cancelled = false;
                stagedRows = donations::readSheetRows(cells, 2, rowCount + 1, {}, read, cancelled);
                if (stagedRows.size() != static_cast<std::size_t>(rowCount)) {
                    state.SkipWithError("the rows were not read");
                }
            }
        }
        excel.SENDCOMMAND("ActiveWorkbook.Close(0)");
    }
}

void BM_SheetReadAndStage(benchmark::State& state) {
    sheetStaging(state, 0);
}

void BM_SheetOpenOnly(benchmark::State& state) {
    sheetStaging(state, 1);
}

void BM_SheetOpenAndReadRows(benchmark::State& state) {
    sheetStaging(state, 2);
}

void BM_StageReadRows(benchmark::State& state) {
    sheetStaging(state, 3);
}

void BM_Posting(benchmark::State& state) {
    openTables();
    for (auto _ : state) {
        state.PauseTiming();
        resetPosting();
        state.ResumeTiming();
        const auto outcome = donations::postStagedRows({});
        if (outcome.posted != rowCount) {
            const std::string why =
                "not every row was posted: " + std::to_string(outcome.posted) + " posted, " +
                std::to_string(outcome.skipped) + " already recorded, " +
                std::to_string(outcome.failures.size()) + " failed, " +
                std::to_string(outcome.unknown.size()) + " unknown" +
                (outcome.cancelled ? ", cancelled" : "") +
                (outcome.failures.empty() ? std::string() : ": " + outcome.failures.front());
            state.SkipWithError(why.c_str());
        }
    }
}

void BM_PostingDirectBatches(benchmark::State& state) {
    constexpr int batch = 500;
    for (auto _ : state) {
        state.PauseTiming();
        resetPosting();
        state.ResumeTiming();
        run("START TRANSACTION");
        for (int first = 0; first < rowCount; first += batch) {
            std::string insert =
                "INSERT INTO evidencija (id, id_davatelja, prezime, ime, datum, id_davalista, "
                "nazivdavalista, id_akcije, pristupodbijen, krvnagrupa, spol, brdavanja) VALUES ";
            std::string ids;
            for (int i = first; i < first + batch && i < rowCount; ++i) {
                const std::string donor = std::to_string(donorOf(i));
                insert += std::string(i == first ? "" : ",") + "(" + std::to_string(i + 1) + "," +
                          donor + ",'Prezime" + donor + "','Ime" + donor +
                          "',81517,1,'Dom zdravlja',1,'NE','A+','M',16)";
                ids += (i == first ? "" : ",") + donor;
            }
            run(insert);
            run("UPDATE davatelji SET brojdavanja = brojdavanja + 1, brojdarivanjado = 16 - "
                "brojdavanja, datzaddarivanja = 81517, zabranadarivanjado = 81609 WHERE id IN (" +
                ids + ")");
        }
        run("COMMIT");
    }
}

} // namespace

int main(int argc, char** argv) {
    const benchquick::Mode mode(argc, argv);
    const bool withHistory = takeHistorySwitch(argc, argv);
    donorCount = mode.pick(donorCount, 2'000);
    rowCount = mode.pick(rowCount, 200);
    donorStep = mode.pick(donorStep, 10);
    databaseName = mode.database(databaseName);
    if (mode.quick()) {
        workFolder /= "vomar_import_benchmark_" + std::to_string(::getpid());
        std::filesystem::create_directories(workFolder);
    }
    // Listing the cases needs neither the database nor the spreadsheet.
    const bool listOnly = std::any_of(argv + 1, argv + argc, [](const char* argument) {
        const std::string_view a(argument);
        return a.starts_with("--benchmark_list_tests") && !a.ends_with("=false");
    });
    if (!listOnly) {
        if (!loadDatabase() || !keepHistory(withHistory)) {
            return 1;
        }
        // The quick mode's few donors lie in any pool.
        if (!mode.quick()) {
            tellASmallPool();
        }
        QSETUP.free();
        for (const auto& [name, value] : {std::pair{"ZABRANAMJM", "3"}, {"ZABRANAMJZ", "4"}}) {
            QSETUP.clearBuffer();
            QSETUP.buffer().NAREDBA = name;
            QSETUP.buffer().OPISNAREDBE = value;
            QSETUP.add();
        }
        const auto folder = workFolder / "vomar_import_benchmark";
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        sheetFile = writeSheet();
    }
    // Five rounds each: a single round of a few hundred milliseconds is at the mercy of
    // whatever else the machine does.
    benchmark::RegisterBenchmark("SheetReaderAlone", BM_SheetReaderAlone)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("SheetReadAndStage", BM_SheetReadAndStage)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    // The goal's ratio, both sides in the same iterations.
    benchmark::RegisterBenchmark("StagingPaired", BM_StagingPaired)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(mode.quick() ? 2 : 10);
    benchmark::RegisterBenchmark("SheetOpenOnly", BM_SheetOpenOnly)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("SheetOpenAndReadRows", BM_SheetOpenAndReadRows)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("StageReadRows", BM_StageReadRows)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("Posting", BM_Posting)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("PostingDirectBatches", BM_PostingDirectBatches)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    // Durable commits for the posting, as an office's server has them (not in the quick mode,
    // which the suite runs beside other tests on the same server).
    std::optional<benchdb::DurableCommits> durable;
    if (!mode.quick() && !listOnly) {
        durable.emplace();
    }
    const int failed = benchquick::run(mode);
    if (mode.quick()) {
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        std::filesystem::remove_all(workFolder);
    }
    return failed;
}
