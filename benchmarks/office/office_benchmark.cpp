// An office of 1, 2, 4 and 8 workstations on one server database, each workstation a program
// process of its own, as an office has them (station.h): the program vomar on the headless
// backend, logged in, entering donations through the donation form as a clerk does, each
// workstation for donors of its own. Reported for each number of workstations: the saves per
// second of all of them together, the saves that failed and the messages shown on a save;
// afterwards the database is checked: one donation row for every save that was kept, none for
// a save the clerk was told had failed, no donor recorded twice at the drive, and every donor's
// count equal to his donation rows. A failed save, a wrong row or a wrong count makes the run
// fail; a message on a save is counted and reported.
//
//   bench_office [--quick] [--processes 1,2,4,8] [--rounds N] [--saves N] [--deleting]
//                [--soak SECONDS] [--cluster] [--layouts single,node1,spread] [--database NAME]
//                [--pin SERVERS:STATIONS] [--history]
//
// --rounds N: the numbers of workstations run in turn N times (1, 8, 1, 8 ... for
// --processes 1,8), so that a change of the machine's pace falls on all of them alike; at the
// end, for each number of workstations, the median of its saves per second and the ratio of
// that median to the median of one workstation. The server writes and flushes its log at each
// commit meanwhile (innodb_flush_log_at_trx_commit=1, set for the run and restored after it;
// not in the quick mode, which the suite runs beside other tests on the same server).
// --saves N: the donations each workstation enters (200). --deleting: a clerk deletes the
// newest donation of the drive again and again meanwhile, as the drive's window does (its
// count taken back), which makes the saves meet deadlocks and deleted keys. --soak SECONDS:
// the workstations save for that long (up to --saves each) with the deleting clerk; a third
// of the way in, their road to the server is cut for five seconds (a relay between them and
// the server), two thirds of the way in the server is restarted; saves told failed then are
// expected, and the run checks that each was told truly.
// --cluster: each office runs three times in turn, on the private server, with every workstation
// on node 1 of the three-node Galera cluster (scripts/galera start), and with the workstations
// spread over the three nodes (workstation i on node i mod 3 + 1); "x one" is then the ratio to
// the private server's run of the same number of workstations. The cluster's nodes flush their
// logs as the private server does (VOMAR_DB_DURABLE of scripts/galera); the run prints each
// server's durability settings. --layouts: the layouts to run, in this order, each round (all
// three by default: single,node1,spread). After each run of a cluster run: the machine's load,
// the CPU time of each server and of the workstations, and per save the statements, commits and
// rollbacks each server saw, the write sets it replicated and received, the commits the cluster
// refused and the time replication paused; for the saves told failed, each message and how
// many. At the end, for each layout, the median of its rounds' saves per second and the ratio
// of that median to the private server's median.
//
// --pin SERVERS:STATIONS, e.g. 4,5,6:7: every thread of each server on a core of its own (the
// private server on the first, node N of the cluster on the Nth) and the workstations on the
// cores after the colon, as an office runs them on machines of their own; one node is then
// measured against one server, each with a core to itself. The servers get their former cores
// back at the end (a server restarted by --soak is not pinned again).
// --database NAME: the office saves into that register instead (the million-donor one of the
// list benchmark, vomar_benchmark_lists, whose donors 1 to workstations x saves it enters), at
// a drive of its own on today's date; each run's rows are taken out again afterwards and the
// donors' and their award rows put back as they were, so the register stays the same for the
// other benchmarks. Not with --cluster (the register is on the private server only).
//
// --history: each fresh database gets the history of changes (its store and the triggers of the
// register's tables, as the program makes them) once it is filled; without it the database has
// no triggers, so that two runs differing in this switch alone give the history's cost. Not
// with --database (a register keeps whatever history it has).
//
// Needs the private MariaDB (source .local/db/env.sh) and the mariadb client. Without
// --database, each number of workstations runs on a fresh database of its own, dropped
// afterwards. --quick: 1 and 2
// workstations, 5 saves each (the suite runs it so; nothing is timed there).
//
// The workstations are made one after another (a fork before any thread of this process:
// the relay and the deleting clerk are processes too), each waiting at the drive's window
// until all are there; the parent then lets all start at once through their pipes and takes
// the time until the last has reported.

#include "benchmarks/support/bench_database.h"
#include "core_pinning.h"
#include "helpers_processes.h"
#include "office_database.h"
#include "pipe_line.h"
#include "server_counters.h"
#include "station.h"
#include "tests/support/galera_cluster.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace office;
using Clock = std::chrono::steady_clock;

struct Options {
    std::vector<int> processes = {1, 2, 4, 8};
    int rounds = 1;
    bool quick = false;
    int saves = 200;
    bool deleting = false;
    int soakSeconds = 0;
    bool cluster = false;
    bool history = false;
    std::vector<std::string> layouts = {"single", "node1", "spread"};
    std::string database;        // a register to save into ("": a fresh database for each office)
    std::optional<CorePlan> pin; // the cores of the servers and of the workstations
};

// Where the workstations' database is: the private server, node 1 of the cluster for all, or
// the cluster's three nodes in turn.
enum class Layout { Single, OneNode, Spread };

const char* layoutName(Layout layout) {
    switch (layout) {
    case Layout::Single:
        return "single server";
    case Layout::OneNode:
        return "cluster, all on node 1";
    case Layout::Spread:
        return "cluster, over 3 nodes";
    }
    return "";
}

// The connection settings of the environment for each layout: the private server's as the
// run found them, and the cluster's (its nodes' data sources beside the private server's in an
// ODBC file of the run's own, which ODBCINI names).
class Placement {
public:
    Placement() {
        for (const char* name :
             {"VOMAR_DB_SOCKET", "VOMAR_ODBC_DSN", "VOMAR_DB_USER", "VOMAR_DB_PASSWORD"}) {
            const char* value = std::getenv(name);
            single_.emplace_back(name, value == nullptr ? "" : value);
        }
    }

    // "" when the cluster can be used from now on, else why not.
    std::string joinCluster(const std::filesystem::path& folder) {
        cluster_.emplace(VOMAR_SOURCE_DIR);
        if (auto why = cluster_->unavailable(); !why.empty()) {
            return why;
        }
        const char* own = std::getenv("ODBCINI");
        std::ofstream out(folder / "odbc.ini");
        for (const std::string& path :
             {std::string(own == nullptr ? "" : own), cluster_->odbcIni()}) {
            std::ifstream in(path);
            out << in.rdbuf() << "\n";
        }
        if (!out.flush()) {
            return "the data sources could not be written";
        }
        ::setenv("ODBCINI", (folder / "odbc.ini").c_str(), 1);
        return {};
    }

    // The environment for the database of `layout` (station < 0) or for its workstation
    // `station`, whose server settings are written from it.
    void use(Layout layout, int station) const {
        if (layout == Layout::Single || !cluster_) {
            for (const auto& [name, value] : single_) {
                ::setenv(name.c_str(), value.c_str(), 1);
            }
            return;
        }
        const int node = layout == Layout::Spread && station >= 0 ? station % 3 + 1 : 1;
        ::setenv("VOMAR_DB_SOCKET", cluster_->socket(1).c_str(), 1);
        ::setenv("VOMAR_ODBC_DSN", testsupport::GaleraCluster::dataSource(node).c_str(), 1);
        ::setenv("VOMAR_DB_USER", cluster_->user().c_str(), 1);
        ::setenv("VOMAR_DB_PASSWORD", cluster_->password().c_str(), 1);
    }

    // The servers that `layout` runs on: the private server, or the cluster's three nodes.
    std::vector<ServerProbe> servers(Layout layout) const {
        if (layout == Layout::Single || !cluster_) {
            const std::string socket = std::getenv("VOMAR_DB_SOCKET") == nullptr
                                           ? std::string()
                                           : std::getenv("VOMAR_DB_SOCKET");
            return {{"server",
                     [this](const std::string& query) {
                         use(Layout::Single, -1);
                         std::string answer;
                         benchdb::runClient(query, "", &answer);
                         return answer.substr(0, answer.find('\n'));
                     },
                     std::filesystem::path(socket).parent_path() / "mysqld.pid"}};
        }
        std::vector<ServerProbe> nodes;
        for (int node = 1; node <= 3; ++node) {
            nodes.push_back(
                {"node" + std::to_string(node),
                 [this, node](const std::string& query) { return cluster_->ask(node, query); },
                 cluster_->pidFile(node)});
        }
        return nodes;
    }

private:
    std::vector<std::pair<std::string, std::string>> single_;
    std::optional<testsupport::GaleraCluster> cluster_;
};

struct Workstation {
    pid_t pid = -1;
    Pipe toChild;
    Pipe fromChild;
    std::filesystem::path folder;
};

std::optional<std::filesystem::path> temporaryFolder() {
    char pattern[] = "/tmp/bench-office-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        return std::nullopt;
    }
    return std::filesystem::path(pattern);
}

// Forks a workstation in a working folder of its own and waits until it is at the drive.
bool startWorkstation(const scenario::ScenarioDatabase& database, const StationOrders& orders,
                      Workstation& station, const Placement& placement, Layout layout, int index) {
    const auto folder = temporaryFolder();
    if (!folder || !station.toChild.open() || !station.fromChild.open()) {
        return false;
    }
    station.folder = *folder;
    placement.use(layout, index);
    database.writeServerSettings(folder->string());
    placement.use(layout, -1);
    std::fflush(nullptr);
    station.pid = ::fork();
    if (station.pid < 0) {
        return false;
    }
    if (station.pid == 0) {
        station.toChild.closeWrite();
        station.fromChild.closeRead();
        if (::chdir(folder->c_str()) != 0) {
            std::_Exit(1);
        }
        ::setenv("XDG_RUNTIME_DIR", folder->c_str(), 1); // the toolkit's, mode 0700
        runStation(orders, station.fromChild.write, station.toChild.read);
    }
    station.toChild.closeRead();
    station.fromChild.closeWrite();
    return readLine(station.fromChild.read) == "ready";
}

void endWorkstation(Workstation& station) {
    station.toChild.closeWrite();
    station.fromChild.closeRead();
    if (station.pid > 0) {
        int status = 0;
        while (::waitpid(station.pid, &status, 0) < 0) {
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(station.folder, ignored);
}

struct OfficeRun {
    double seconds = 0;
    std::string counters; // what the servers did meanwhile (cluster runs)
    StationReport report;
    OfficeTally tally;
    bool ran = false;
    std::string trouble; // what kept the office from running
};

// The outages of a soak: the relay cut a third of the way in, the server restarted two
// thirds of the way in, each at its time while the workstations save.
void soak(int seconds, Relay& relay) {
    const auto start = Clock::now();
    std::this_thread::sleep_until(start + std::chrono::seconds(seconds) / 3);
    std::cout << "    the road to the server cut for 5 s\n" << std::flush;
    relay.cut();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    relay.restore();
    std::this_thread::sleep_until(start + std::chrono::seconds(seconds) * 2 / 3);
    std::cout << "    the server restarted\n" << std::flush;
    if (const auto failed = restartServer(); !failed.empty()) {
        std::cout << "    the restart failed: " << failed << "\n";
    }
    std::this_thread::sleep_until(start + std::chrono::seconds(seconds));
}

// Fills the office's database for `donors` donors, with the history's triggers when asked;
// "" or what went wrong.
std::string fillDatabase(scenario::ScenarioDatabase& database, int donors, bool history) {
    auto failed = makeOfficeDatabase(database, donors);
    if (failed.empty() && history) {
        failed = addHistory(database);
    }
    return failed;
}

// The office's database: a fresh one made and filled (with the history's triggers when asked),
// or the register readied; "" or what went wrong (a fresh database that could not be filled is
// dropped again).
std::string prepareDatabase(scenario::ScenarioDatabase& database, bool inRegister, bool history,
                            OfficePlace& place) {
    if (inRegister) {
        const std::string failed = prepareRegisterOffice(database, place.lastDonor, place);
        return failed.empty() ? failed : "the register could not be readied: " + failed;
    }
    if (auto failed = database.create(std::string(VOMAR_SOURCE_DIR) + "/sql/OsnovnaBaza.sql");
        !failed.empty()) {
        return "the database could not be made: " + failed;
    }
    if (auto failed = fillDatabase(database, place.lastDonor, history); !failed.empty()) {
        database.drop();
        return "the database could not be filled: " + failed;
    }
    return {};
}

// The workstations of the office, one at a time to the drive (the first login of an office adds
// its default user), each entering `saves` donors of its own; "" or which did not get there.
std::string startWorkstations(const scenario::ScenarioDatabase& database, const OfficePlace& place,
                              int saves, std::vector<Workstation>& stations,
                              const Placement& placement, Layout layout) {
    for (std::size_t i = 0; i < stations.size(); ++i) {
        const int index = static_cast<int>(i);
        if (!startWorkstation(database, {index * saves + 1, saves, place.drive}, stations[i],
                              placement, layout, index)) {
            return "workstation " + std::to_string(index + 1) + " did not get to the drive";
        }
    }
    return {};
}

// After the office: the register taken back, or the fresh database dropped; "" or what went
// wrong.
std::string releaseDatabase(scenario::ScenarioDatabase& database, bool inRegister) {
    if (!inRegister) {
        database.drop();
        return {};
    }
    const std::string failed = restoreRegister(database);
    return failed.empty() ? failed : "the register could not be taken back: " + failed;
}

OfficeRun runOffice(int processes, const Options& options, const Placement& placement,
                    Layout layout) {
    placement.use(layout, -1);
    OfficeRun run;
    const bool inRegister = !options.database.empty();
    scenario::ScenarioDatabase database(
        inRegister ? options.database : scenario::ScenarioDatabase::freshName(processes));
    OfficePlace place{1, 1, processes * options.saves};
    if (auto failed = prepareDatabase(database, inRegister, options.history, place);
        !failed.empty()) {
        run.trouble = failed;
        return run;
    }
    const auto relayFolder = temporaryFolder();
    Relay relay;
    if (options.soakSeconds > 0 && (!relayFolder || !relay.start(relayFolder->string()))) {
        run.trouble = "the relay to the server could not start";
    }
    std::vector<Workstation> stations(static_cast<std::size_t>(processes));
    if (run.trouble.empty()) {
        run.trouble =
            startWorkstations(database, place, options.saves, stations, placement, layout);
    }
    bool allReady = run.trouble.empty();
    DeletingClerk deleter;
    if (allReady && (options.deleting || options.soakSeconds > 0) && !deleter.start(database)) {
        allReady = false;
        run.trouble = "the deleting clerk could not start";
    }
    const auto servers = options.cluster ? placement.servers(layout) : std::vector<ServerProbe>{};
    CounterSample before;
    if (allReady) {
        before = takeSample(servers);
        const auto start = Clock::now();
        for (auto& station : stations) {
            writeLine(station.toChild.write, "go");
        }
        if (options.soakSeconds > 0) {
            soak(options.soakSeconds, relay);
            for (auto& station : stations) {
                writeLine(station.toChild.write, "stop");
            }
        }
        for (auto& station : stations) {
            run.report.add(StationReport::fromLine(readLine(station.fromChild.read)));
        }
        run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        run.ran = true;
    }
    deleter.stop();
    for (auto& station : stations) {
        endWorkstation(station);
    }
    if (run.ran && options.cluster) {
        run.counters = describeRun(servers, before, takeSample(servers), run.report.saved);
    }
    relay.stop();
    if (relayFolder) {
        std::error_code ignored;
        std::filesystem::remove_all(*relayFolder, ignored);
    }
    if (layout != Layout::Single) {
        // The count waits until node 1 has applied what the other nodes committed.
        database.execute("SET SESSION wsrep_sync_wait = 1; SELECT COUNT(*) FROM evidencija");
    }
    run.tally = tallyOffice(database, place, run.report.failedDonors);
    if (auto failed = releaseDatabase(database, inRegister); !failed.empty()) {
        run.trouble = failed;
    }
    return run;
}

// Whether the run kept every save once and told every failure truly; a soak may fail saves
// (the server was away), a run without outages may not.
bool sound(const OfficeRun& run, const Options& options) {
    const auto& tally = run.tally;
    const bool rowsTrue = tally.read() && tally.rows + tally.deleted == run.report.saved &&
                          tally.doubled == 0 && tally.wrongCounts == 0 &&
                          tally.toldFailedButKept == 0;
    return run.ran && rowsTrue && (options.soakSeconds > 0 || run.report.failed == 0);
}

void printRow(int processes, const OfficeRun& run, double oneRate) {
    const double rate = run.seconds > 0 ? run.report.saved / run.seconds : 0;
    std::cout << std::right << std::setw(12) << processes << std::setw(7) << run.report.saved
              << std::setw(9) << std::fixed << std::setprecision(1) << run.seconds << std::setw(9)
              << rate << std::setw(7) << std::setprecision(2)
              << (oneRate > 0 ? rate / oneRate : 0.0) << std::setw(8) << run.report.failed
              << std::setw(10) << run.report.messages << std::setw(7) << run.tally.rows
              << std::setw(9) << run.tally.deleted << std::setw(9) << run.tally.doubled
              << std::setw(7) << run.tally.wrongCounts << std::setw(12)
              << run.tally.toldFailedButKept << "\n";
    if (!run.trouble.empty()) {
        std::cout << "    " << run.trouble << "\n";
    }
    if (!run.report.firstMessage.empty()) {
        std::cout << "    first message: " << run.report.firstMessage << "\n";
    }
    const auto& tally = run.tally;
    if (tally.read() && tally.deleted == 0) {
        // Told saved and not stored: the rows of saves told saved fewer than those saves.
        std::cout << "    lost (told saved, not stored): "
                  << std::max<std::int64_t>(0, run.report.saved -
                                                   (tally.rows - tally.toldFailedButKept))
                  << "\n";
    }
    for (const auto& [reason, saves] : run.report.failureReasons) {
        std::cout << "    told failed " << saves
                  << "x: " << (reason.empty() ? std::string("(no message)") : reason) << "\n";
    }
    std::cout << run.counters << std::flush;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.empty()           ? 0
           : values.size() % 2 == 1 ? values[middle]
                                    : (values[middle - 1] + values[middle]) / 2;
}

// For each number of workstations the median of its runs' saves per second, and its ratio to
// the median of one workstation (the runs of both interleaved).
void printMedians(const std::map<int, std::vector<double>>& rates) {
    const auto one = rates.find(1);
    const double oneMedian = one == rates.end() ? 0 : median(one->second);
    std::cout << "medians of the interleaved rounds\n"
                 "workstations  runs  saves/s (median)  x one (ratio of medians)\n";
    for (const auto& [processes, values] : rates) {
        const double m = median(values);
        std::cout << std::setw(12) << processes << std::setw(6) << values.size() << std::setw(18)
                  << std::fixed << std::setprecision(1) << m << std::setw(26)
                  << std::setprecision(2) << (oneMedian > 0 ? m / oneMedian : 0.0) << "\n";
    }
}

// Pins the workstations (this process, before it starts any) and each server of the run to the
// plan's cores, and prints where each runs; "" or what failed.
std::string pinParts(const CorePlan& plan, const Placement& placement, bool cluster,
                     CorePinning& pinning) {
    std::vector<ServerProbe> servers = placement.servers(Layout::Single);
    if (cluster) {
        auto nodes = placement.servers(Layout::OneNode);
        servers.insert(servers.end(), nodes.begin(), nodes.end());
    }
    std::cout << "cores:";
    for (std::size_t i = 0; i < servers.size(); ++i) {
        // The private server shares the first core with node 1: only one of them is at work.
        const int core = plan.serverCore(i == 0 ? 0 : i - 1);
        if (auto failed = pinning.pinServer(servers[i].pidFile, core); !failed.empty()) {
            return servers[i].name + ": " + failed;
        }
        std::cout << " " << servers[i].name << " " << core << ",";
    }
    std::cout << " workstations";
    for (const int core : plan.stations) {
        std::cout << " " << core;
    }
    std::cout << "\n";
    return CorePinning::pinThisProcess(plan.stations);
}

// For each layout of a cluster run, the median of its rounds' saves per second, the ratio of that
// median to the private server's median, and the median of the rounds' own ratios.
using LayoutFigures = std::map<std::pair<Layout, int>, std::vector<double>>;
void printLayoutMedians(const LayoutFigures& layoutRates, const LayoutFigures& layoutRatios) {
    std::cout << "medians of the interleaved rounds (x single: ratio of the medians; per "
                 "round: median of the ratios to the private server's run of the same round)\n"
                 "layout                   workstations  runs  saves/s  x single  per round\n";
    for (const auto& [key, values] : layoutRates) {
        const auto single = layoutRates.find({Layout::Single, key.second});
        const double singleMedian = single == layoutRates.end() ? 0 : median(single->second);
        std::cout << std::left << std::setw(25) << layoutName(key.first) << std::right
                  << std::setw(12) << key.second << std::setw(6) << values.size() << std::setw(9)
                  << std::fixed << std::setprecision(1) << median(values) << std::setw(10)
                  << std::setprecision(2)
                  << (singleMedian > 0 ? median(values) / singleMedian : 0.0) << std::setw(11)
                  << median(layoutRatios.at(key)) << "\n";
    }
}

// The layouts of a round, "single,node1,spread" or some of them; false for another name.
bool setLayouts(Options& options, const std::string& value) {
    options.layouts.clear();
    std::istringstream list(value);
    for (std::string item; std::getline(list, item, ',');) {
        if (item != "single" && item != "node1" && item != "spread") {
            return false;
        }
        options.layouts.push_back(item);
    }
    return true;
}

// An option that takes a value; false when it is none of them or its value is wrong.
bool setValued(Options& options, const std::string& argument, const std::string& value) {
    if (argument == "--rounds") {
        options.rounds = std::max(1, std::atoi(value.c_str()));
    } else if (argument == "--saves") {
        options.saves = std::max(1, std::atoi(value.c_str()));
    } else if (argument == "--layouts") {
        return setLayouts(options, value);
    } else if (argument == "--pin") {
        options.pin = CorePlan::parse(value);
        return options.pin.has_value();
    } else if (argument == "--database") {
        options.database = value;
    } else if (argument == "--soak") {
        options.soakSeconds = std::max(15, std::atoi(value.c_str()));
    } else if (argument == "--processes") {
        options.processes.clear();
        std::istringstream list(value);
        for (std::string item; std::getline(list, item, ',');) {
            options.processes.push_back(std::max(1, std::atoi(item.c_str())));
        }
    } else {
        return false;
    }
    return true;
}

// Whether the databases have the history's triggers, and the heads of the table's columns.
void printHeader(const Options& options) {
    std::cout << (options.history ? "with" : "without")
              << " the history's triggers in each database\n";
    std::cout << "workstations  saves  seconds  saves/s  x one  failed  messages   rows  "
                 "deleted  doubled  wrong  told failed\n"
                 "                                                                        "
                 "          counts   but kept\n";
}

// The option that a switch without a value turns on, or null.
bool* switchOf(Options& options, const std::string& argument) {
    const std::pair<const char*, bool Options::*> switches[] = {
        {"--cluster", &Options::cluster},
        {"--deleting", &Options::deleting},
        {"--history", &Options::history},
    };
    for (const auto& [name, member] : switches) {
        if (argument == name) {
            return &(options.*member);
        }
    }
    return nullptr;
}

std::optional<Options> parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--quick") {
            options.processes = {1, 2};
            options.saves = 5;
            options.quick = true;
        } else if (bool* on = switchOf(options, argument)) {
            *on = true;
        } else if (i + 1 >= argc || !setValued(options, argument, argv[++i])) {
            return std::nullopt;
        }
    }
    if (!options.database.empty() && (options.cluster || options.history)) {
        // The register is on the private server only, and keeps the history it has.
        return std::nullopt;
    }
    return options;
}

} // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    const auto options = parse(argc, argv);
    if (!options) {
        std::cerr << "usage: bench_office [--quick] [--processes 1,2,4,8] [--rounds N] "
                     "[--saves N] [--deleting] [--soak SECONDS] [--cluster] "
                     "[--layouts single,node1,spread] [--database NAME] [--pin SERVERS:STATIONS] "
                     "[--history]\n";
        return 2;
    }
    if (!scenario::ScenarioDatabase::available()) {
        std::cerr << "bench_office: no database server (source .local/db/env.sh)\n";
        return 1;
    }
    Placement placement;
    std::optional<std::filesystem::path> placementFolder;
    if (options->cluster) {
        placementFolder = temporaryFolder();
        const std::string why = placementFolder ? placement.joinCluster(*placementFolder)
                                                : std::string("no temporary folder");
        if (!why.empty()) {
            std::cerr << "bench_office: " << why << "\n";
            return 1;
        }
    }
    CorePinning pinning;
    if (auto failed = options->pin ? pinParts(*options->pin, placement, options->cluster, pinning)
                                   : std::string();
        !failed.empty()) {
        std::cerr << "bench_office: the cores could not be set: " << failed << "\n";
        return 1;
    }
    std::vector<Layout> layouts = {Layout::Single};
    if (options->cluster) {
        layouts.clear();
        for (const auto& name : options->layouts) {
            layouts.push_back(name == "single"  ? Layout::Single
                              : name == "node1" ? Layout::OneNode
                                                : Layout::Spread);
        }
    }
    std::optional<benchdb::DurableCommits> durable;
    if (!options->quick) {
        durable.emplace();
    }
    if (options->cluster) {
        std::cout << "durability of the servers (the private server's log flushed at each "
                     "commit for the run)\n"
                  << describeDurability(placement.servers(Layout::Single))
                  << describeDurability(placement.servers(Layout::OneNode));
    }
    printHeader(*options);
    bool allSound = true;
    double oneRate = 0;
    std::map<int, std::vector<double>> rates; // saves per second of each run, by workstations
    // In a cluster run, by layout: saves per second of each run, and its ratio to the private
    // server's run of the same round.
    std::map<std::pair<Layout, int>, std::vector<double>> layoutRates;
    std::map<std::pair<Layout, int>, std::vector<double>> layoutRatios;
    for (int round = 0; round < options->rounds; ++round) {
        for (const int processes : options->processes) {
            double singleRate = 0;
            for (const Layout layout : layouts) {
                const OfficeRun run = runOffice(processes, *options, placement, layout);
                const double rate = run.seconds > 0 ? run.report.saved / run.seconds : 0;
                if (options->cluster) {
                    if (layout == Layout::Single) {
                        singleRate = rate;
                    }
                    layoutRates[{layout, processes}].push_back(rate);
                    layoutRatios[{layout, processes}].push_back(singleRate > 0 ? rate / singleRate
                                                                               : 0);
                    std::cout << layoutName(layout) << "\n";
                    printRow(processes, run, singleRate);
                } else {
                    if (processes == 1 && run.seconds > 0) {
                        oneRate = rate;
                    }
                    rates[processes].push_back(rate);
                    printRow(processes, run, oneRate);
                }
                allSound = allSound && sound(run, *options);
            }
        }
    }
    placement.use(Layout::Single, -1);
    if (placementFolder) {
        std::error_code ignored;
        std::filesystem::remove_all(*placementFolder, ignored);
    }
    if (options->cluster) {
        printLayoutMedians(layoutRates, layoutRatios);
    } else if (options->rounds > 1) {
        printMedians(rates);
    }
    std::cout << (allSound ? "every save kept once and told truly, every count right\n"
                           : "FAILED: a save failed, was told wrongly, or the rows are wrong\n");
    return allSound ? 0 : 1;
}
