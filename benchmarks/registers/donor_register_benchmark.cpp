// The donor register (registers/donor_register.h) over 1,000,000 donors, beside the statement
// that returns the same page sent directly through ODBC: the page after a locate on each of
// the six tabs, after a filter by a missing datum and by status, a keystroke of the number
// tab's filter locator, and the count "Broj davatelja:".
//
// Needs the private MariaDB (source .local/db/env.sh). The first run loads the donors into
// the database vomar_benchmark_register (about a minute); later runs reuse it. --quick: 3,000
// donors in vomar_benchmark_register_quick, each case briefly.

#include "benchmarks/support/bench_database.h"
#include "benchmarks/support/quick_mode.h"
#include "pattern/browse.h"
#include "registers/donor_register.h"
#include "runtime/core/error.h"
#include "runtime/data/odbc/api.h"
#include "runtime/data/odbc/owner.h"
#include "runtime/ui/event.h"
#include "runtime/ui/headless/backend.h"
#include "runtime/ui/list_model.h"
#include "services/datamodel/datamodel_tables.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace {

using rt::data::odbc::Parameter;

constexpr int pageRows = 30;
// The donors of the run: 1,000,000 in vomar_benchmark_register, or a few in the quick mode's
// own database.
int donorCount = 1'000'000;
std::string databaseName = "vomar_benchmark_register";

// The tabs of the register: 1 surname, 2 number, 3 date of birth, 4 blood group,
// 5 organisation, 6 settlement.
enum Tab { surname = 1, number, birthDate, bloodGroup, organisation, settlement };

const std::string columns =
    "id,mb,oib,prezime,ime,datumr,spol,krvnagrupa,rh,napomena,adresa,mjesto,mobitel,telefon,"
    "email,aktivan,id_organizacije,nazivorganizacije,mjestoorganizacije,datumupisa,"
    "brojdarivanjado,brojdavanja,id_prebivalista,datzaddarivanja,zabranadarivanjado,"
    "nesaljidopisnicu";
const std::vector<std::size_t> widths = {24, 40,  40, 51, 51,  24,  2,  4,  2,  256, 101, 101, 51,
                                         51, 256, 2,  24, 101, 101, 24, 24, 24, 24,  24,  24,  24};

const std::vector<std::string> surnames = {
    "Horvat",   "Kovacevic", "Babic",    "Maric",   "Juric", "Novak",     "Kovacic", "Knezevic",
    "Vukovic",  "Markovic",  "Petrovic", "Matic",   "Tomic", "Pavlovic",  "Kovac",   "Bozic",
    "Blazevic", "Grgic",     "Pavic",    "Radic",   "Peric", "Filipovic", "Saric",   "Lovric",
    "Vidovic",  "Perkovic",  "Popovic",  "Bosnjak", "Jukic", "Barisic"};

using benchdb::env;
using benchdb::owner;

std::string surnameOf(int i) {
    return surnames[static_cast<std::size_t>(i) % surnames.size()] + std::to_string(i % 997);
}

// Donors with every kind of gap: no date of birth (1 in 50), no blood group (1 in 89), no
// status (1 in 101), no organisation (1 in 10), no settlement (1 in 7), no ban date (1 in
// 13), no sex (1 in 97); statuses A, P and O; 500 organisations and 2000 settlements.
bool loadDonors() {
    auto admin =
        rt::data::odbc::Connection::connect(rt::data::odbcConnectionString(rt::data::OdbcOwner{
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
    std::string surnameList;
    for (const auto& s : surnames) {
        surnameList += ",'" + s + "'";
    }
    const std::string load =
        "INSERT INTO davatelji (id, prezime, ime, datumr, spol, krvnagrupa, aktivan, "
        "id_organizacije, nazivorganizacije, id_prebivalista, mjesto, adresa, zabranadarivanjado, "
        "datzaddarivanja, brojdarivanjado, brojdavanja) SELECT seq, CONCAT(ELT(1 + seq % 30" +
        surnameList +
        "), seq % 997), CONCAT(ELT(1 + seq % 6, 'Ana', 'Ivan', 'Marko', 'Iva', 'Luka', 'Ema'), "
        "FLOOR(seq / 29910)), IF(seq % 50 = 0, 0, 60000 + seq % 20000), "
        "IF(seq % 97 = 0, '', IF(seq % 2 = 1, 'M', 'Z')), IF(seq % 89 = 0, '', ELT(1 + seq % 8, "
        "'A+', 'B+', 'AB+', '0+', 'A-', 'B-', 'AB-', '0-')), IF(seq % 101 = 0, '', ELT(1 + seq % "
        "4, 'A', 'A', 'P', 'O')), IF(seq % 10 = 0, 0, seq % 500), CONCAT('Tvrtka ', seq % 500), "
        "IF(seq % 7 = 0, 0, seq % 2000), 'Zagreb', CONCAT('Ilica ', seq % 300), "
        "IF(seq % 13 = 0, 0, 81000), 80900, seq % 5, seq % 11 FROM seq_1_to_" +
        std::to_string(donorCount);
    if (!admin->execute(load)) {
        std::cerr << rt::fileError() << "\n";
        return false;
    }
    return DAVATELJI.open() && DAVATELJI.records() == donorCount;
}

// The donor register with a page of 30 rows; without the count unless asked for.
class Register {
public:
    explicit Register(bool counting = false) : browse_(config(counting)) {
        browse_.prepare();
        browse_.refreshWindow();
    }
    ~Register() { browse_.finish(); }
    pattern::Browse* operator->() { return &browse_; }

    void chooseTab(int tab) {
        browse_.window().control(browse_.sheet()).setChoice(tab);
        browse_.refreshWindow();
    }
    // Presses one of the register's own buttons ("Datum rođenja", "Pasivni", ...).
    void press(const std::string& text) {
        auto& w = browse_.window();
        for (const int id : w.controlIds()) {
            if (w.control(id).state().kind == rt::ui::ControlKind::Button &&
                w.control(id).state().text == text) {
                rt::ui::Event e;
                e.kind = rt::ui::EventKind::Accepted;
                e.control = id;
                browse_.config().takeEvent(browse_, e);
                return;
            }
        }
    }
    void type(char c) {
        rt::ui::Event e;
        e.kind = rt::ui::EventKind::AlertKey;
        e.control = browse_.list().id();
        e.key = static_cast<unsigned char>(c);
        e.character = c;
        browse_.alertKey(e);
    }

private:
    static pattern::BrowseConfig config(bool counting) {
        pattern::BrowseConfig c = registers::donorRegister();
        c.listRect.height = rt::ui::listHeaderHeight + pageRows * rt::ui::listRowHeight;
        c.windowRect.height = c.listRect.height + 140;
        if (!counting) {
            c.initialize = {};
        }
        return c;
    }

    pattern::Browse browse_;
};

// A statement of its own connection with the donors' columns bound.
class Direct {
public:
    explicit Direct(const std::string& sql)
        : connection_(rt::data::odbc::threadConnection(owner(databaseName))),
          statement_(connection_) {
        statement_.prepare(sql);
        statement_.setColumnWidths(widths);
    }
    int run(const std::vector<Parameter>& parameters) {
        statement_.execute(parameters);
        rt::data::odbc::Row row;
        bool failed = false;
        int rows = 0;
        while (statement_.fetch(row, failed)) {
            ++rows;
        }
        return rows;
    }

private:
    std::shared_ptr<rt::data::odbc::Connection> connection_;
    rt::data::odbc::Statement statement_;
};

std::string page(const std::string& where, const std::string& order) {
    return "SELECT " + columns + " FROM davatelji WHERE " + where + " ORDER BY " + order +
           " LIMIT " + std::to_string(pageRows);
}

// The value at which an iteration locates on a tab, spread over the table.
struct Locate {
    int tab;
    std::function<void(std::mt19937&)> setBuffer; // the key value (or the range's value)
    std::string directSql;
    std::function<std::vector<Parameter>(std::mt19937&)> directParameters;
};

const std::vector<std::string> groups = {"A+", "B+", "AB+", "0+", "A-", "B-", "AB-", "0-"};

const std::vector<Locate>& locates() {
    static const std::vector<Locate> all = {
        {surname,
         [](std::mt19937& r) {
             DAVATELJI.clear();
             DAVATELJI->PREZIME = surnameOf(static_cast<int>(r() % donorCount) + 1);
         },
         page("prezime >= ?", "prezime,ime,spol,krvnagrupa,datumr"),
         [](std::mt19937& r) {
             return std::vector{Parameter::of(surnameOf(static_cast<int>(r() % donorCount) + 1))};
         }},
        {number,
         [](std::mt19937& r) {
             DAVATELJI.clear();
             DAVATELJI->ID = static_cast<std::int32_t>(r() % donorCount) + 1;
         },
         page("id >= ?", "id"),
         [](std::mt19937& r) {
             return std::vector{Parameter::of(static_cast<std::int64_t>(r() % donorCount) + 1)};
         }},
        {birthDate, [](std::mt19937&) { DAVATELJI.clear(); }, page("datumr = 0", "datumr,id"),
         [](std::mt19937&) { return std::vector<Parameter>{}; }},
        {bloodGroup,
         [](std::mt19937& r) {
             DAVATELJI.clear();
             DAVATELJI->KRVNAGRUPA = groups[r() % groups.size()];
         },
         page("krvnagrupa >= ?", "krvnagrupa,id"),
         [](std::mt19937& r) { return std::vector{Parameter::of(groups[r() % groups.size()])}; }},
        {organisation,
         [](std::mt19937& r) { ORGANIZACIJE->ID = static_cast<std::int32_t>(r() % 500); },
         page("id_organizacije = ?", "id_organizacije,id"),
         [](std::mt19937& r) {
             return std::vector{Parameter::of(static_cast<std::int64_t>(r() % 500))};
         }},
        {settlement,
         [](std::mt19937& r) { NASELJA->SIFRANASELJA = static_cast<std::int32_t>(r() % 2000); },
         page("id_prebivalista = ?", "id_prebivalista,id"),
         [](std::mt19937& r) {
             return std::vector{Parameter::of(static_cast<std::int64_t>(r() % 2000))};
         }},
    };
    return all;
}

// ---- the page after a locate on each tab --------------------------------------------------

void BM_RegisterLocate(benchmark::State& state) {
    const Locate& l = locates().at(static_cast<std::size_t>(state.range(0) - 1));
    Register reg;
    reg.chooseTab(l.tab);
    std::mt19937 random(42);
    const bool range = l.tab == organisation || l.tab == settlement;
    for (auto _ : state) {
        l.setBuffer(random);
        if (range) {
            reg->forceRefresh(); // a new range value: its first page
        } else {
            reg->locateOnBuffer();
        }
        benchmark::DoNotOptimize(reg->pageRows());
    }
}
BENCHMARK(BM_RegisterLocate)->DenseRange(1, 6)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_DirectLocate(benchmark::State& state) {
    const Locate& l = locates().at(static_cast<std::size_t>(state.range(0) - 1));
    Direct direct(l.directSql);
    std::mt19937 random(42);
    for (auto _ : state) {
        benchmark::DoNotOptimize(direct.run(l.directParameters(random)));
    }
}
BENCHMARK(BM_DirectLocate)->DenseRange(1, 6)->Unit(benchmark::kMicrosecond)->UseRealTime();

// ---- filters by a missing datum and by status ---------------------------------------------

// 0: "Nedostaje: Datum rođenja" (datumr=0); 1: "Prikaz: Pasivni" (aktivan="P"); each with a
// locate on a surname.
const char* const filterButtons[] = {"Datum ro\xF0"
                                     "enja",
                                     "Pasivni"};
const char* const filterConditions[] = {"datumr=0", "aktivan=\"P\""};

void BM_RegisterFilter(benchmark::State& state) {
    Register reg;
    reg.press(filterButtons[state.range(0)]);
    std::mt19937 random(42);
    for (auto _ : state) {
        locates()[0].setBuffer(random);
        reg->locateOnBuffer();
        benchmark::DoNotOptimize(reg->pageRows());
    }
}
BENCHMARK(BM_RegisterFilter)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_DirectFilter(benchmark::State& state) {
    Direct direct(page("prezime >= ? AND (" + std::string(filterConditions[state.range(0)]) + ")",
                       "prezime,ime,spol,krvnagrupa,datumr"));
    std::mt19937 random(42);
    for (auto _ : state) {
        benchmark::DoNotOptimize(direct.run(locates()[0].directParameters(random)));
    }
}
BENCHMARK(BM_DirectFilter)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// ---- a keystroke of the number tab's filter locator ----------------------------------------

// Each iteration types one digit after "1" and takes it back again: the list narrows to the
// numbers that contain "1d", then widens to those that contain "1".
void BM_RegisterNumberLocator(benchmark::State& state) {
    Register reg;
    reg.chooseTab(number);
    reg.type('1');
    char digit = '0';
    for (auto _ : state) {
        reg.type(digit);
        reg.type('\b');
        digit = digit == '9' ? '0' : static_cast<char>(digit + 1);
        benchmark::DoNotOptimize(reg->pageRows());
    }
}
BENCHMARK(BM_RegisterNumberLocator)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_DirectNumberLocator(benchmark::State& state) {
    Direct direct(page("LOCATE(?, id) > 0", "id"));
    char digit = '0';
    for (auto _ : state) {
        benchmark::DoNotOptimize(direct.run({Parameter::of(std::string("1") + digit)}));
        benchmark::DoNotOptimize(direct.run({Parameter::of(std::string("1"))}));
        digit = digit == '9' ? '0' : static_cast<char>(digit + 1);
    }
}
BENCHMARK(BM_DirectNumberLocator)->Unit(benchmark::kMicrosecond)->UseRealTime();

// ---- the count ---------------------------------------------------------------------------

// The count of the donors that the surname filter "kov" admits, after each refill.
void BM_RegisterCount(benchmark::State& state) {
    Register reg(true);
    reg.type('k');
    reg.type('o');
    reg.type('v');
    for (auto _ : state) {
        reg->initializeBrowse();
    }
}
BENCHMARK(BM_RegisterCount)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DirectCount(benchmark::State& state) {
    auto connection = rt::data::odbc::threadConnection(owner(databaseName));
    rt::data::odbc::Statement count(connection);
    count.prepare("SELECT COUNT(*) FROM davatelji WHERE LOCATE(?, UPPER(prezime)) > 0");
    for (auto _ : state) {
        count.execute({Parameter::of(std::string("KOV"))});
        rt::data::odbc::Row row;
        bool failed = false;
        while (count.fetch(row, failed)) {
        }
    }
}
BENCHMARK(BM_DirectCount)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    const benchquick::Mode mode(argc, argv);
    benchmark::Initialize(&argc, argv);
    donorCount = mode.pick(donorCount, 3'000);
    databaseName = mode.database(databaseName);
    rt::ui::setBackend(std::make_shared<rt::ui::HeadlessBackend>());
    if (!loadDonors()) {
        return 1;
    }
    return benchquick::run(mode);
}
