// A view's locate plus the fill of a 30-row page over 1,000,000 donors, forward and
// backward, beside the same SELECT ... LIMIT 30 sent directly through ODBC.
//
// Needs the private MariaDB (source .local/db/env.sh). The donors are loaded once into the
// database vomar_benchmark, which later runs reuse (--quick: 2,000 donors in
// vomar_benchmark_quick, each case briefly).

#include "benchmarks/support/bench_database.h"
#include "benchmarks/support/donor_table.h"
#include "benchmarks/support/quick_mode.h"
#include "runtime/core/error.h"
#include "runtime/data/odbc/api.h"
#include "runtime/data/odbc/owner.h"
#include "runtime/data/view.h"
#include "services/datamodel_tables.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int pageRows = 30;
// The donors of the run: 1,000,000 in vomar_benchmark, or a few in the quick mode's own.
int donorCount = 1'000'000;
std::string databaseName = "vomar_benchmark";

using benchdb::owner;

// The surname at which each iteration locates: spread over the whole table.
std::string locateValue(std::mt19937& random) {
    return benchdb::donorSurname(static_cast<int>(random() % static_cast<unsigned>(donorCount)) +
                                 1);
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
    const benchquick::Mode mode(argc, argv);
    benchmark::Initialize(&argc, argv);
    donorCount = mode.pick(donorCount, 2'000);
    databaseName = mode.database(databaseName);
    if (!benchdb::prepareDonors(databaseName, donorCount) || !DAVATELJI.open()) {
        std::cerr << "the donors cannot be read: " << rt::errorText() << "\n";
        return 1;
    }
    return benchquick::run(mode);
}
