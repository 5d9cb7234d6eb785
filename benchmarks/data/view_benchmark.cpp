// A view's locate plus the fill of a 30-row page over 1,000,000 donors, forward and
// backward, beside the same SELECT ... LIMIT 30 sent directly through ODBC: each alone, and
// both in turn in every iteration (BM_Paired...: the counter "mean_ratio", benchmarks/support/
// paired_timing.h), whose ratios are the measure of the goal.
//
// Needs the private MariaDB (source .local/db/env.sh). The donors are loaded once into the
// database vomar_benchmark, which later runs reuse (--quick: 2,000 donors in
// vomar_benchmark_quick, each case briefly).

#include "benchmarks/support/bench_database.h"
#include "benchmarks/support/donor_table.h"
#include "benchmarks/support/paired_timing.h"
#include "benchmarks/support/quick_mode.h"
#include "runtime/core/error.h"
#include "runtime/data/odbc/api.h"
#include "runtime/data/odbc/owner.h"
#include "runtime/data/view.h"
#include "services/datamodel/datamodel_tables.h"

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

// The view's locate and the fill of one page, each time at another surname.
class ViewPager {
public:
    ViewPager(bool forward, unsigned seed) : view_(DAVATELJI), forward_(forward), random_(seed) {
        view_.key(DA_KONTROLA);
        view_.setFetchSize(pageRows);
        opened_ = view_.open();
    }

    bool opened() const { return opened_; }

    int page() {
        DAVATELJI.clear();
        DAVATELJI->PREZIME = locateValue(random_);
        view_.setFromBuffer();
        int rows = 0;
        while (rows < pageRows && (forward_ ? view_.next() : view_.previous())) {
            ++rows;
        }
        return rows;
    }

private:
    rt::data::View view_;
    bool forward_;
    std::mt19937 random_;
    bool opened_ = false;
};

// The same page by the plain statement, sent directly and fetched with the same bound columns.
class DirectPager {
public:
    DirectPager(bool forward, unsigned seed)
        : statement_(rt::data::odbc::threadConnection(owner(databaseName))), random_(seed) {
        const std::string columns =
            "id,mb,oib,prezime,ime,datumr,spol,krvnagrupa,rh,napomena,adresa,mjesto,mobitel,"
            "telefon,email,aktivan,id_organizacije,nazivorganizacije,mjestoorganizacije,"
            "datumupisa,brojdarivanjado,brojdavanja,id_prebivalista,datzaddarivanja,"
            "zabranadarivanjado,nesaljidopisnicu";
        const std::string order = forward ? "prezime,ime,spol,krvnagrupa,datumr"
                                          : "prezime DESC,ime DESC,spol DESC,krvnagrupa DESC,"
                                            "datumr DESC";
        statement_.prepare("SELECT " + columns + " FROM davatelji WHERE prezime " +
                           (forward ? ">=" : "<") + " ? ORDER BY " + order + " LIMIT " +
                           std::to_string(pageRows));
        statement_.setColumnWidths({24, 40,  40, 51, 51,  24,  2,  4,  2,  256, 101, 101, 51,
                                    51, 256, 2,  24, 101, 101, 24, 24, 24, 24,  24,  24,  24});
    }

    int page() {
        statement_.execute({rt::data::odbc::Parameter::of(locateValue(random_))});
        bool failed = false;
        int rows = 0;
        while (statement_.fetch(row_, failed)) {
            ++rows;
        }
        return rows;
    }

private:
    rt::data::odbc::Statement statement_;
    std::mt19937 random_;
    rt::data::odbc::Row row_;
};

void viewPage(benchmark::State& state, bool forward) {
    ViewPager pager(forward, 42);
    if (!pager.opened()) {
        state.SkipWithError("the view does not open");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(pager.page());
    }
}

void directPage(benchmark::State& state, bool forward) {
    DirectPager pager(forward, 42);
    for (auto _ : state) {
        benchmark::DoNotOptimize(pager.page());
    }
}

// The view and the direct statement in turn in every iteration, each at surnames of its own:
// the case's time is the view's, the counter "mean_ratio" the view's mean over the statement's.
void pairedPage(benchmark::State& state, bool forward) {
    ViewPager view(forward, 42);
    DirectPager direct(forward, 4242);
    if (!view.opened()) {
        state.SkipWithError("the view does not open");
        return;
    }
    benchpair::Pair pair;
    for (auto _ : state) {
        pair.run(
            state, [&] { benchmark::DoNotOptimize(view.page()); },
            [&] { benchmark::DoNotOptimize(direct.page()); });
    }
    pair.report(state);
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

void BM_PairedLocateAndPageForward(benchmark::State& state) {
    pairedPage(state, true);
}
void BM_PairedLocateAndPageBackward(benchmark::State& state) {
    pairedPage(state, false);
}
BENCHMARK(BM_PairedLocateAndPageForward)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_PairedLocateAndPageBackward)->Unit(benchmark::kMicrosecond)->UseManualTime();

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
