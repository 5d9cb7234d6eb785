// The browse engine configured over 1,000,000 donors, beside the statement that does the same
// work sent directly through ODBC: a locate and the fill of a 30-row page, a scroll by one
// page, and a header-click reorder. Each is measured alone (engine and statement as cases of
// their own) and in pairs (BM_Paired...: both in turn in every iteration, the counter
// "mean_ratio" the engine's mean over the statement's), which is how the goals are read.
//
// Needs the private MariaDB (source .local/db/env.sh). The donors of the database
// vomar_benchmark are loaded by the first run of this or bench_data_view (--quick: 2,000
// donors in vomar_benchmark_quick, each case briefly).

#include "benchmarks/support/donor_table.h"
#include "benchmarks/support/paired_timing.h"
#include "benchmarks/support/quick_mode.h"
#include "pattern/browse.h"
#include "runtime/core/error.h"
#include "runtime/data/field_access.h"
#include "runtime/data/odbc/api.h"
#include "runtime/data/odbc/statement_log.h"
#include "services/datamodel/datamodel_tables.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int pageRows = 30;
// The donors of the run: 1,000,000 in vomar_benchmark, or a few in the quick mode's own.
int donorCount = 1'000'000;
std::string databaseName = "vomar_benchmark";

// The columns of DAVATELJI as the driver reads them, and their buffer widths.
const std::string columns =
    "id,mb,oib,prezime,ime,datumr,spol,krvnagrupa,rh,napomena,adresa,mjesto,mobitel,telefon,"
    "email,aktivan,id_organizacije,nazivorganizacije,mjestoorganizacije,datumupisa,"
    "brojdarivanjado,brojdavanja,id_prebivalista,datzaddarivanja,zabranadarivanjado,"
    "nesaljidopisnicu";
const std::vector<std::size_t> widths = {24, 40,  40, 51, 51,  24,  2,  4,  2,  256, 101, 101, 51,
                                         51, 256, 2,  24, 101, 101, 24, 24, 24, 24,  24,  24,  24};

std::string owner() {
    return benchdb::owner(databaseName);
}

// The surname at which an iteration locates, spread over the whole table.
std::string locateValue(std::mt19937& random) {
    return benchdb::donorSurname(static_cast<int>(random() % static_cast<unsigned>(donorCount)) +
                                 1);
}

// The donors' register in its order of surname, first name, sex, blood group and date of
// birth, a page of 30 rows, with header-click sort on the number and the date of birth.
pattern::BrowseConfig donorList() {
    pattern::BrowseConfig c;
    c.caption = "Davatelji";
    c.table = &DAVATELJI;
    c.columns = {{"ID", "DA:ID", "@n_10", 40, rt::ui::Align::Right, "DA:Id"},
                 {"Prezime", "DA:PREZIME", "@s50", 100, rt::ui::Align::Left, "DA:Prezime"},
                 {"Ime", "DA:IME", "@s50", 100, rt::ui::Align::Left, "DA:Ime"},
                 {"Spol", "DA:SPOL", "@s1", 20, rt::ui::Align::Left, "DA:Spol"},
                 {"Datum r.", "DA:DATUMR", "@d6b", 50, rt::ui::Align::Left, "DA:DatumR"},
                 {"Mjesto", "DA:MJESTO", "@s100", 100, rt::ui::Align::Left, "DA:Mjesto"}};
    pattern::BrowseOrder bySurname;
    bySurname.tab = "Prezime";
    bySurname.key = DA_KONTROLA.index;
    bySurname.locator = pattern::LocatorKind::Incremental;
    bySurname.locatorField = "DA:PREZIME";
    c.orders = {bySurname};
    c.headerSort = true;
    c.listRect = {4, 20, 452, rt::ui::listHeaderHeight + pageRows * rt::ui::listRowHeight};
    c.windowRect = {0, 0, 460, 400};
    return c;
}

// A browse over the donors, prepared and showing its first page.
class OpenBrowse {
public:
    OpenBrowse() : browse_(donorList()) {
        browse_.prepare();
        browse_.refreshWindow();
    }
    ~OpenBrowse() { browse_.finish(); }
    pattern::Browse* operator->() { return &browse_; }

private:
    pattern::Browse browse_;
};

// A statement of its own connection, with the donors' columns bound.
class Direct {
public:
    explicit Direct(const std::string& sql)
        : connection_(rt::data::odbc::threadConnection(owner())), statement_(connection_) {
        statement_.prepare(sql);
        statement_.setColumnWidths(widths);
    }
    // Runs the statement and fetches its rows; the last row in `last`.
    int run(const std::vector<rt::data::odbc::Parameter>& parameters) {
        statement_.execute(parameters);
        rt::data::odbc::Row row;
        bool failed = false;
        int rows = 0;
        while (statement_.fetch(row, failed)) {
            last = row;
            ++rows;
        }
        return rows;
    }
    rt::data::odbc::Row last;

private:
    std::shared_ptr<rt::data::odbc::Connection> connection_;
    rt::data::odbc::Statement statement_;
};

// With the argument 1, each iteration also shows the page as the window does before it
// waits for its user (every cell formatted through its picture and handed to the backend).
void showPage(const benchmark::State& state, OpenBrowse& browse) {
    if (state.range(0) == 1) {
        browse->window().sync();
    }
}

// ---- locate + page --------------------------------------------------------------------

void BM_BrowseLocateAndPage(benchmark::State& state) {
    OpenBrowse browse;
    std::mt19937 random(42);
    for (auto _ : state) {
        DAVATELJI.clear();
        DAVATELJI->PREZIME = locateValue(random);
        browse->locateOnBuffer();
        showPage(state, browse);
        benchmark::DoNotOptimize(browse->pageRows());
    }
    state.counters["rows"] = browse->pageRows();
}
BENCHMARK(BM_BrowseLocateAndPage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The page of donors from a surname on, as one statement.
Direct directLocate() {
    return Direct("SELECT " + columns +
                  " FROM davatelji WHERE prezime >= ? ORDER BY prezime,ime,spol,krvnagrupa,"
                  "datumr LIMIT " +
                  std::to_string(pageRows));
}

void BM_DirectLocateAndPage(benchmark::State& state) {
    Direct direct = directLocate();
    std::mt19937 random(42);
    for (auto _ : state) {
        benchmark::DoNotOptimize(direct.run({rt::data::odbc::Parameter::of(locateValue(random))}));
    }
}
BENCHMARK(BM_DirectLocateAndPage)->Unit(benchmark::kMicrosecond)->UseRealTime();

// ---- scroll by a page -----------------------------------------------------------------

// The pages a walk from a place with `rows` rows from it on may take before it starts again:
// each page it takes is a whole page of rows after the one before, at any size of the table
// (a walk that ran off the end would time pages that read nothing).
class PageBudget {
public:
    explicit PageBudget(int rows) : pages_(std::max(1, rows / pageRows - 2)) {}
    bool spent() const { return taken_ >= pages_; }
    void take() { ++taken_; }
    void reset() { taken_ = 0; }

private:
    int pages_;
    int taken_ = 0;
};

// The engine's page-down walk over the first half of the order, started at its first row again
// (outside the timed work: call startIfSpent before each page) before it would leave that half.
class EngineWalk {
public:
    explicit EngineWalk(OpenBrowse& browse) : browse_(browse), budget_(donorCount / 2) { start(); }

    void startIfSpent() {
        if (budget_.spent()) {
            start();
        }
    }

    void pageDown(const benchmark::State& state) {
        browse_->processScroll(rt::ui::EventKind::PageDown);
        showPage(state, browse_);
        budget_.take();
        benchmark::DoNotOptimize(browse_->pageRows());
    }

private:
    void start() {
        DAVATELJI.clear(); // a blank surname: the first row of the order
        browse_->locateOnBuffer();
        budget_.reset();
    }

    OpenBrowse& browse_;
    PageBudget budget_;
};

void BM_BrowsePageDown(benchmark::State& state) {
    OpenBrowse browse;
    EngineWalk walk(browse);
    for (auto _ : state) {
        state.PauseTiming();
        walk.startIfSpent();
        state.ResumeTiming();
        walk.pageDown(state);
    }
    state.counters["rows"] = browse->pageRows();
}
BENCHMARK(BM_BrowsePageDown)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The next page after the last row read, in the order of the key (which is unique, so the
// server walks its index), sent directly: a walk from a located surname, a page at a time.
// It walks from the surname of the row half-way through the order (the engine's walk reads the
// first half), and starts there again, as the engine's walk does, before it would reach the end.
class DirectPageWalk {
public:
    DirectPageWalk()
        : next_("SELECT " + columns + " FROM davatelji WHERE prezime >= ? AND (" + after() +
                ") ORDER BY prezime,ime,spol,krvnagrupa,datumr LIMIT " + std::to_string(pageRows)),
          budget_(donorCount - donorCount / 2) {
        Direct middle("SELECT " + columns +
                      " FROM davatelji ORDER BY prezime,ime,spol,krvnagrupa,datumr LIMIT " +
                      std::to_string(donorCount / 2) + ",1");
        middle.run({});
        from_ = middle.last.at(column.at(0)).value_or("");
        start();
    }

    void startIfSpent() {
        if (budget_.spent()) {
            start();
        }
    }

    int next() {
        budget_.take();
        return next_.run(parameters());
    }

private:
    // The key is unique, so its five fields alone order the rows (no id after them).
    static constexpr std::array<const char*, 5> terms = {"prezime", "ime", "spol", "krvnagrupa",
                                                         "datumr"};
    // The columns of the terms in the row: prezime 3, ime 4, spol 6, krvnagrupa 7 (texts),
    // datumr 5 (a number).
    static constexpr std::array<std::size_t, 5> column = {3, 4, 6, 7, 5};

    // (prezime > ?) OR (prezime = ? AND ime > ?) OR ..., the statement that the view itself
    // sends.
    static std::string after() {
        std::string after;
        for (std::size_t i = 0; i < terms.size(); ++i) {
            after += i == 0 ? "(" : " OR (";
            for (std::size_t j = 0; j < i; ++j) {
                after += std::string(terms.at(j)) + " = ? AND ";
            }
            after += std::string(terms.at(i)) + " > ?)";
        }
        return after;
    }

    std::vector<rt::data::odbc::Parameter> parameters() const {
        using rt::data::odbc::Parameter;
        const auto value = [this](std::size_t term) {
            const std::string cell = next_.last.at(column.at(term)).value_or("");
            return term < 4 ? Parameter::of(cell)
                            : Parameter::of(static_cast<std::int64_t>(std::stoll("0" + cell)));
        };
        std::vector<Parameter> parameters{value(0)};
        for (std::size_t i = 0; i < terms.size(); ++i) {
            for (std::size_t j = 0; j <= i; ++j) {
                parameters.push_back(value(j));
            }
        }
        return parameters;
    }

    void start() {
        Direct first = directLocate();
        first.run({rt::data::odbc::Parameter::of(from_)});
        next_.last = first.last;
        budget_.reset();
    }

    Direct next_;
    PageBudget budget_;
    std::string from_;
};

void BM_DirectPageDown(benchmark::State& state) {
    DirectPageWalk walk;
    for (auto _ : state) {
        state.PauseTiming();
        walk.startIfSpent();
        state.ResumeTiming();
        benchmark::DoNotOptimize(walk.next());
    }
}
BENCHMARK(BM_DirectPageDown)->Unit(benchmark::kMicrosecond)->UseRealTime();

// ---- header-click reorder -------------------------------------------------------------

// Each iteration double-clicks the other of two headers, which sorts by that column
// ascending: the number, then the date of birth.
void BM_BrowseHeaderClick(benchmark::State& state) {
    OpenBrowse browse;
    int column = 1;
    for (auto _ : state) {
        browse->headerClick(column);
        showPage(state, browse);
        column = column == 1 ? 5 : 1;
        benchmark::DoNotOptimize(browse->pageRows());
    }
    state.counters["rows"] = browse->pageRows();
}
BENCHMARK(BM_BrowseHeaderClick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The first page in the order of the number or of the date of birth, sent directly.
class DirectFirstPages {
public:
    int run(bool byNumber) { return (byNumber ? byNumber_ : byBirth_).run({}); }

private:
    static std::string limit() { return " LIMIT " + std::to_string(pageRows); }
    Direct byNumber_{"SELECT " + columns + " FROM davatelji ORDER BY id" + limit()};
    Direct byBirth_{"SELECT " + columns + " FROM davatelji ORDER BY datumr,id" + limit()};
};

void BM_DirectHeaderClick(benchmark::State& state) {
    DirectFirstPages pages;
    bool number = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pages.run(number));
        number = !number;
    }
}
BENCHMARK(BM_DirectHeaderClick)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What the click reads when the selected row is not on the first page of the new order (as
// here: the first donor by surname): the page from that row, by number and by date of birth
// in turn, sent directly.
void BM_DirectHeaderClickAtRow(benchmark::State& state) {
    const std::string limit = " LIMIT " + std::to_string(pageRows);
    Direct first("SELECT " + columns +
                 " FROM davatelji ORDER BY prezime,ime,spol,krvnagrupa,"
                 "datumr LIMIT 1");
    first.run({});
    using rt::data::odbc::Parameter;
    const auto number = [&first](std::size_t column) {
        return Parameter::of(
            static_cast<std::int64_t>(std::stoll("0" + first.last.at(column).value_or(""))));
    };
    const Parameter id = number(0);
    const Parameter born = number(5);
    Direct byNumber("SELECT " + columns + " FROM davatelji WHERE id >= ? ORDER BY id" + limit);
    Direct byBirth("SELECT " + columns +
                   " FROM davatelji WHERE datumr >= ? AND ((datumr > ?) OR (datumr = ? AND id >= "
                   "?)) ORDER BY datumr,id" +
                   limit);
    bool byId = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(byId ? byNumber.run({id}) : byBirth.run({born, born, born, id}));
        byId = !byId;
    }
}
BENCHMARK(BM_DirectHeaderClickAtRow)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The statements that a click sends (the rows from the selected row with the answer whether
// that row is on the first page of the new order), as the browse sends them, captured with
// their values from one click in each order and sent directly here: what the browse adds to
// its statements.
struct SentStatement {
    std::unique_ptr<Direct> statement;
    std::vector<rt::data::odbc::Parameter> parameters;
};

// The statement of a click on the number's header and then on the date of birth's, captured
// from a browse of their own; none when a click sent more or fewer (the case then fails).
std::vector<SentStatement> capturedClickStatements(benchmark::State& state) {
    std::vector<SentStatement> clicks;
    OpenBrowse browse;
    for (const int column : {1, 5}) {
        rt::data::odbc::StatementLog log;
        browse->headerClick(column);
        if (log.statements().size() != 1) {
            state.SkipWithError("a click did not send one statement");
            return {};
        }
        clicks.push_back(
            {std::make_unique<Direct>(log.statements().front()), log.parameters().front()});
    }
    return clicks;
}

void BM_DirectHeaderClickStatement(benchmark::State& state) {
    const std::vector<SentStatement> clicks = capturedClickStatements(state);
    if (clicks.empty()) {
        return;
    }
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(clicks[next].statement->run(clicks[next].parameters));
        next = 1 - next;
    }
}
BENCHMARK(BM_DirectHeaderClickStatement)->Unit(benchmark::kMicrosecond)->UseRealTime();

// ---- the engine and the direct statement in turn ----------------------------------------

// Each iteration does the engine's step and the direct statement of the same work, in an
// order drawn anew each time, so that the counter "mean_ratio" (the engine's mean over the
// statement's, within the run) reads the goal without comparing cases timed at different
// moments.

void BM_PairedLocateAndPage(benchmark::State& state) {
    OpenBrowse browse;
    Direct direct = directLocate();
    // The engine and the statement each at surnames of their own.
    std::mt19937 random(42);
    std::mt19937 directRandom(43);
    benchpair::Pair pair;
    for (auto _ : state) {
        const std::string surname = locateValue(random);
        const std::string directSurname = locateValue(directRandom);
        pair.run(
            state,
            [&] {
                DAVATELJI.clear();
                DAVATELJI->PREZIME = surname;
                browse->locateOnBuffer();
                showPage(state, browse);
                benchmark::DoNotOptimize(browse->pageRows());
            },
            [&] {
                benchmark::DoNotOptimize(
                    direct.run({rt::data::odbc::Parameter::of(directSurname)}));
            });
    }
    pair.report(state);
}
BENCHMARK(BM_PairedLocateAndPage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_PairedPageDown(benchmark::State& state) {
    OpenBrowse browse;
    // The engine walks the first half of the order, the statement the second.
    EngineWalk engine(browse);
    DirectPageWalk walk;
    benchpair::Pair pair;
    for (auto _ : state) {
        engine.startIfSpent();
        walk.startIfSpent();
        pair.run(
            state, [&] { engine.pageDown(state); }, [&] { benchmark::DoNotOptimize(walk.next()); });
    }
    pair.report(state);
}
BENCHMARK(BM_PairedPageDown)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The click against the first page in the order it sorts by (the goal's measure).
void BM_PairedHeaderClick(benchmark::State& state) {
    OpenBrowse browse;
    DirectFirstPages pages;
    int column = 1;
    benchpair::Pair pair;
    for (auto _ : state) {
        pair.run(
            state,
            [&] {
                browse->headerClick(column);
                showPage(state, browse);
                benchmark::DoNotOptimize(browse->pageRows());
            },
            [&] { benchmark::DoNotOptimize(pages.run(column == 1)); });
        column = column == 1 ? 5 : 1;
    }
    pair.report(state);
}
BENCHMARK(BM_PairedHeaderClick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The click against its own statements sent directly (captured with their values from one
// click in each order): what the engine adds to the server's work (argument 1: and the page's
// display).
void BM_PairedHeaderClickStatement(benchmark::State& state) {
    const std::vector<SentStatement> sent = capturedClickStatements(state);
    if (sent.empty()) {
        return;
    }
    OpenBrowse browse;
    int column = 1;
    benchpair::Pair pair;
    for (auto _ : state) {
        auto& [statement, parameters] = sent[column == 1 ? 0 : 1];
        pair.run(
            state,
            [&] {
                browse->headerClick(column);
                showPage(state, browse);
                benchmark::DoNotOptimize(browse->pageRows());
            },
            [&] { benchmark::DoNotOptimize(statement->run(parameters)); });
        column = column == 1 ? 5 : 1;
    }
    pair.report(state);
}
BENCHMARK(BM_PairedHeaderClickStatement)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();

} // namespace

int main(int argc, char** argv) {
    const benchquick::Mode mode(argc, argv);
    benchmark::Initialize(&argc, argv);
    donorCount = mode.pick(donorCount, 2'000);
    databaseName = mode.database(databaseName);
    if (!benchdb::prepareDonors(databaseName, donorCount)) {
        std::cerr << "the donors cannot be loaded: " << rt::errorText() << "\n";
        return 1;
    }
    return benchquick::run(mode);
}
