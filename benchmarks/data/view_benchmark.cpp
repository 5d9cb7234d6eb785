// A view's locate plus the fill of a 30-row page over 1,000,000 donors, forward and
// backward, beside the same SELECT ... LIMIT 30 sent directly through ODBC.
//
// Needs the private MariaDB (source .local/db/env.sh). The donors are loaded once into the
// database vomar_benchmark, which later runs reuse.

#include "benchmarks/support/bench_database.h"
#include "runtime/core/error.h"
#include "runtime/data/odbc.h"
#include "runtime/data/odbc_owner.h"
#include "runtime/data/sql_literal.h"
#include "runtime/data/view.h"
#include "services/datamodel_tables.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int donorCount = 1'000'000;
constexpr int pageRows = 30;
const char* const databaseName = "vomar_benchmark";

const std::vector<std::string> surnames = {
    "Horvat",   "Kovacevic", "Babic",    "Maric",   "Juric", "Novak",     "Kovacic", "Knezevic",
    "Vukovic",  "Markovic",  "Petrovic", "Matic",   "Tomic", "Pavlovic",  "Kovac",   "Bozic",
    "Blazevic", "Grgic",     "Pavic",    "Radic",   "Peric", "Filipovic", "Saric",   "Lovric",
    "Vidovic",  "Perkovic",  "Popovic",  "Bosnjak", "Jukic", "Barisic"};
const std::vector<std::string> names = {"Ivan",   "Ana",  "Marko", "Iva",      "Josip",
                                        "Marija", "Luka", "Petra", "Tomislav", "Lucija"};

using benchdb::env;
using benchdb::owner;

std::string surnameOf(int i) {
    return surnames[static_cast<std::size_t>(i) % surnames.size()] + std::to_string(i % 997);
}

// Creates and fills the benchmark database unless it already holds the donors.
bool prepareDatabase() {
    auto admin = benchdb::useDatabase(databaseName);
    if (!admin) {
        return false;
    }
    if (DAVATELJI.open()) {
        if (DAVATELJI.records() == donorCount) {
            return true;
        }
        DAVATELJI.close();
    }
    std::cerr << "loading " << donorCount << " donors into " << databaseName << " ...\n";
    if (!benchdb::makeDatabase(*admin, databaseName)) {
        return false;
    }
    constexpr int batch = 5000;
    for (int first = 1; first <= donorCount; first += batch) {
        std::string sql = "INSERT INTO davatelji (id, oib, prezime, ime, datumr, spol, krvnagrupa, "
                          "mjesto, adresa) VALUES ";
        for (int i = first; i < first + batch && i <= donorCount; ++i) {
            sql += (i == first ? "(" : ",(") + std::to_string(i) + ",NULL," +
                   rt::data::sqlStringLiteral(surnameOf(i)) + "," +
                   rt::data::sqlStringLiteral(names[static_cast<std::size_t>(i) % names.size()]) +
                   "," + std::to_string(60000 + i % 20000) + ",'" + (i % 2 ? "M" : "Z") +
                   "','A+','Zagreb','Ilica " + std::to_string(i % 300) + "')";
        }
        if (!admin->execute(sql)) {
            std::cerr << rt::fileError() << "\n";
            return false;
        }
    }
    return DAVATELJI.open() && DAVATELJI.records() == donorCount;
}

// The surname at which each iteration locates: spread over the whole table.
std::string locateValue(std::mt19937& random) {
    return surnameOf(static_cast<int>(random() % donorCount) + 1);
}

void viewPage(benchmark::State& state, bool forward) {
    rt::data::View view(DAVATELJI);
    view.key(DA_KONTROLA);
    view.setFetchSize(pageRows);
    if (!view.open()) {
        state.SkipWithError("the view does not open");
        return;
    }
    std::mt19937 random(42);
    for (auto _ : state) {
        DAVATELJI.clear();
        DAVATELJI->PREZIME = locateValue(random);
        view.setFromBuffer();
        int rows = 0;
        while (rows < pageRows && (forward ? view.next() : view.previous())) {
            ++rows;
        }
        benchmark::DoNotOptimize(rows);
    }
}

void directPage(benchmark::State& state, bool forward) {
    auto connection = rt::data::odbc::threadConnection(owner(databaseName));
    rt::data::odbc::Statement statement(connection);
    const std::string columns =
        "id,mb,oib,prezime,ime,datumr,spol,krvnagrupa,rh,napomena,adresa,mjesto,mobitel,"
        "telefon,email,aktivan,id_organizacije,nazivorganizacije,mjestoorganizacije,datumupisa,"
        "brojdarivanjado,brojdavanja,id_prebivalista,datzaddarivanja,zabranadarivanjado,"
        "nesaljidopisnicu";
    const std::string order = forward ? "prezime,ime,spol,krvnagrupa,datumr"
                                      : "prezime DESC,ime DESC,spol DESC,krvnagrupa DESC,"
                                        "datumr DESC";
    statement.prepare("SELECT " + columns + " FROM davatelji WHERE prezime " +
                      (forward ? ">=" : "<") + " ? ORDER BY " + order + " LIMIT " +
                      std::to_string(pageRows));
    statement.setColumnWidths({24, 40,  40, 51, 51,  24,  2,  4,  2,  256, 101, 101, 51,
                               51, 256, 2,  24, 101, 101, 24, 24, 24, 24,  24,  24,  24});
    std::mt19937 random(42);
    for (auto _ : state) {
        statement.execute({rt::data::odbc::Parameter::of(locateValue(random))});
        rt::data::odbc::Row row;
        bool failed = false;
        int rows = 0;
        while (statement.fetch(row, failed)) {
            ++rows;
        }
        benchmark::DoNotOptimize(rows);
    }
}

// The view's own statement for a forward locate, sent directly (for analysis).
void BM_DirectKeysetForward(benchmark::State& state) {
    auto connection = rt::data::odbc::threadConnection(owner(databaseName));
    rt::data::odbc::Statement statement(connection);
    statement.prepare(
        "SELECT id,mb,oib,prezime,ime,datumr,spol,krvnagrupa,rh,napomena,adresa,mjesto,mobitel,"
        "telefon,email,aktivan,id_organizacije,nazivorganizacije,mjestoorganizacije,datumupisa,"
        "brojdarivanjado,brojdavanja,id_prebivalista,datzaddarivanja,zabranadarivanjado,"
        "nesaljidopisnicu FROM davatelji WHERE (prezime >= ? AND ((prezime > ?) OR (prezime = ? "
        "AND ime > ?) OR (prezime = ? AND ime = ? AND spol > ?) OR (prezime = ? AND ime = ? AND "
        "spol = ? AND krvnagrupa > ?) OR (prezime = ? AND ime = ? AND spol = ? AND krvnagrupa = ? "
        "AND datumr >= ?))) ORDER BY prezime,ime,spol,krvnagrupa,datumr LIMIT 30");
    statement.setColumnWidths({24, 40,  40, 51, 51,  24,  2,  4,  2,  256, 101, 101, 51,
                               51, 256, 2,  24, 101, 101, 24, 24, 24, 24,  24,  24,  24});
    std::mt19937 random(42);
    using rt::data::odbc::Parameter;
    for (auto _ : state) {
        const std::string v = locateValue(random);
        const std::string e;
        statement.execute({Parameter::of(v), Parameter::of(v), Parameter::of(v), Parameter::of(e),
                           Parameter::of(v), Parameter::of(e), Parameter::of(e), Parameter::of(v),
                           Parameter::of(e), Parameter::of(e), Parameter::of(e), Parameter::of(v),
                           Parameter::of(e), Parameter::of(e), Parameter::of(e),
                           Parameter::of(std::int64_t{0})});
        rt::data::odbc::Row row;
        bool failed = false;
        int rows = 0;
        while (statement.fetch(row, failed)) {
            ++rows;
        }
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_DirectKeysetForward)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ViewLocateAndPageForward(benchmark::State& state) {
    viewPage(state, true);
}
void BM_ViewLocateAndPageBackward(benchmark::State& state) {
    viewPage(state, false);
}
void BM_DirectSelectLimit30Forward(benchmark::State& state) {
    directPage(state, true);
}
void BM_DirectSelectLimit30Backward(benchmark::State& state) {
    directPage(state, false);
}

BENCHMARK(BM_ViewLocateAndPageForward)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_DirectSelectLimit30Forward)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ViewLocateAndPageBackward)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_DirectSelectLimit30Backward)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!prepareDatabase()) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
