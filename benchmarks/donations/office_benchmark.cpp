// An office of 1, 2, 4 and 8 workstations on one server database, each workstation a program
// process of its own, as an office has them: the program vomar started on the headless
// backend (as the scenario runner plays it), logged in, with the donations of one drive open;
// then every workstation enters its donations through the donation form as a clerk does:
// "Unos", the donor's number into the search, "Trazi", "Potvrda". Each workstation has donors
// of its own. Reported for each number of workstations: the saves per second of all of them
// together, the saves that failed and the messages shown on a save; afterwards the database is
// checked: one donation row for every save, no donor recorded twice at the drive, and every
// donor's count equal to his donation rows. A failed save, a missing or doubled row or a wrong
// count makes the run fail; a message on a save that was kept is counted and reported.
//
//   bench_office [--quick] [--processes 1,2,4,8] [--saves N]
//
// Needs the private MariaDB (source .local/db/env.sh) and the mariadb client. Each number of
// workstations runs on a fresh database of its own, dropped afterwards. --quick: 1 and 2
// workstations, 5 saves each (the suite runs it so; nothing is timed there).
//
// The workstations are made one after another (fork before any thread of this process), each
// waiting at the drive's window until all are there; the parent then lets all start at once
// through their pipes and takes the time until the last has reported.

#include "runtime/core/cp1250.h"
#include "runtime/core/transaction_guard.h"
#include "runtime/ui/headless/backend.h"
#include "runtime/ui/headless/user_driver.h"
#include "scenario_database.h"
#include "scenario_runner.h"
#include "scenario_script.h"

#include <QGuiApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds patience = 120s; // a bound for a machine under load
constexpr int driveDay = 81527;                      // 15.03.2024

struct Options {
    bool quick = false;
    std::vector<int> processes = {1, 2, 4, 8};
    int saves = 200; // of each workstation
};

// What one workstation tells the parent when it is done.
struct StationReport {
    int saved = 0;
    int failed = 0;
    int messages = 0;
    std::string firstMessage; // the first message shown on a save, for the report
};

// --- The database ----------------------------------------------------------------------

std::string donorRows(int donors) {
    std::ostringstream sql;
    sql << "INSERT INTO davatelji (id, prezime, ime, spol, datumr, krvnagrupa, mjesto, adresa, "
           "brojdavanja, brojdarivanjado) SELECT seq, CONCAT('Prezime', seq), "
           "CONCAT('Ime', seq % 101), IF(seq % 2 = 0, 'M', 'Z'), 60000 + seq % 20000, 'A+', "
           "'Zagreb', CONCAT('Ilica ', seq % 300), 0, 0 FROM seq_1_to_"
        << donors;
    return sql.str();
}

// The award rows of every donor, of the categories of his sex, none due yet.
std::string awardRows(int donors) {
    std::ostringstream sql;
    sql << "INSERT INTO evidencijapriznanja (id, id_davatelja, prezime, ime, kategorija, "
           "primiopriznanje) SELECT (d.seq - 1) * 23 + k.id, d.seq, CONCAT('Prezime', d.seq), "
           "CONCAT('Ime', d.seq % 101), k.id, 'XX' FROM seq_1_to_"
        << donors << " d JOIN katpriznanja k ON k.spol = IF(d.seq % 2 = 0, 'M', 'Z')";
    return sql.str();
}

constexpr const char* awardCategories =
    "INSERT INTO katpriznanja (id, spol, min, katod, katdo, opis) VALUES "
    "(1,'M',1,1,9,'z'),(2,'M',10,10,19,'z'),(3,'M',20,20,29,'z'),(4,'M',30,30,39,'z'),"
    "(5,'M',40,40,49,'z'),(6,'M',50,50,74,'s'),(7,'M',75,75,99,'s'),(8,'M',100,100,124,'g'),"
    "(9,'M',125,125,149,'h'),(10,'M',150,150,199,'h'),(11,'M',200,200,299,'h'),"
    "(12,'Z',1,1,4,'z'),(13,'Z',5,5,9,'z'),(14,'Z',10,10,19,'z'),(15,'Z',20,20,24,'z'),"
    "(16,'Z',25,25,34,'z'),(17,'Z',35,35,54,'s'),(18,'Z',55,55,74,'s'),(19,'Z',75,75,99,'g'),"
    "(20,'Z',100,100,124,'h'),(21,'Z',125,125,149,'h'),(22,'Z',150,150,199,'h'),"
    "(23,'Z',200,200,299,'h')";

// A fresh database from the base schema with one site, one drive and the donors of all
// workstations; an empty answer, or what went wrong.
std::string fillDatabase(const scenario::ScenarioDatabase& database, int donors) {
    const std::vector<std::string> statements = {
        "INSERT INTO davalista (id, naziv) VALUES (3, 'Dom zdravlja')",
        "INSERT INTO akcije (id, opis, datum, dodatuma, id_davalista, opis_davalista) VALUES (1, "
        "'Akcija ureda', " +
            std::to_string(driveDay) + ", " + std::to_string(driveDay) + ", 3, 'Dom zdravlja')",
        awardCategories,
        donorRows(donors),
        awardRows(donors),
    };
    for (const auto& statement : statements) {
        if (auto failed = database.execute(statement); !failed.empty()) {
            return failed;
        }
    }
    return {};
}

std::int64_t single(const scenario::ScenarioDatabase& database, const std::string& query) {
    std::string error;
    const auto rows = database.query(query, error);
    if (!rows || rows->empty()) {
        std::cerr << "query failed: " << query << ": " << error << "\n";
        return -1;
    }
    return std::atoll(rows->front().c_str());
}

// --- One workstation ---------------------------------------------------------------------

// From the start of the program to the donations of the drive, as a clerk gets there.
const char* const toTheDrive = R"(file setup_vm.inc
KORNAZIV|Društvo Crvenog križa
KORADRESA|Ilica 1
KORMJESTO|Zagreb
ZABRANAMJM|3
ZABRANAMJZ|4
end
start
window Ulaz u program
type ?LOZ:KORIME a
type ?LOZ:LOZINKA a
press Ulaz
closed Ulaz u program
window VUZ Solvara
press Akcije
window Pregled datoteke: Akcije
select list "      1|"
press Pregled i obrada akcije
window Evidencija davanja
)";

class Station {
public:
    explicit Station(rt::ui::UserDriver& ui) : ui_(ui) {}

    // One donation through the form; false when it was not saved.
    bool save(int donor, StationReport& report) {
        const auto drive = window("Evidencija davanja");
        ui_.press(drive, ui_.findPressable(drive, "Unos"));
        const auto form = window("Unos");
        ui_.type(form, ui_.findControl(form, "?LOC:TRAZILICA"), std::to_string(donor));
        ui_.press(form, ui_.findPressable(form, "?Trazi"));
        idle();
        ui_.press(form, ui_.findPressable(form, "Potvrda"));
        bool saved = true;
        for (;;) {
            std::optional<rt::ui::RequestInfo> message;
            ui_.waitUntil(
                [&] {
                    message = openMessage();
                    return message.has_value() || !ui_.findWindow("Unos").has_value();
                },
                patience);
            if (!message) {
                if (ui_.findWindow("Unos")) {
                    throw std::runtime_error("the form did not close after Potvrda");
                }
                break;
            }
            ++report.messages;
            if (report.firstMessage.empty()) {
                report.firstMessage =
                    rt::cp1250ToUtf8(std::get<rt::ui::MessageBoxSpec>(message->spec).text);
            }
            ui_.answerMessageDefault(message->id);
            idle();
            if (const auto still = ui_.findWindow("Unos"); still && still->usable) {
                // The save was refused and the form stays: the clerk gives it up.
                saved = false;
                cancel(still->id);
                break;
            }
        }
        return saved;
    }

private:
    void idle() {
        if (!ui_.waitIdle(patience)) {
            throw std::runtime_error("a thread of the program stayed busy");
        }
    }

    rt::ui::WindowId window(const std::string& caption) {
        std::optional<rt::ui::WindowInfo> found;
        ui_.waitUntil(
            [&] {
                found = ui_.findWindow(caption);
                return found && found->usable;
            },
            patience);
        if (!found || !found->usable) {
            throw std::runtime_error("no window \"" + caption + "\"");
        }
        return found->id;
    }

    std::optional<rt::ui::RequestInfo> openMessage() const {
        for (const auto& request : ui_.requests()) {
            if (std::holds_alternative<rt::ui::MessageBoxSpec>(request.spec)) {
                return request;
            }
        }
        return std::nullopt;
    }

    void cancel(rt::ui::WindowId form) {
        ui_.press(form, ui_.findPressable(form, "Odustani"));
        ui_.waitUntil([&] { return openMessage().has_value() || !ui_.findWindow("Unos"); },
                      patience);
        if (const auto question = openMessage()) {
            ui_.answerMessage("Yes", question->id);
        }
        ui_.waitUntil([&] { return !ui_.findWindow("Unos").has_value(); }, patience);
    }

    rt::ui::UserDriver& ui_;
};

bool writeAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const auto count = ::write(fd, text.data() + written, text.size() - written);
        if (count <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    return true;
}

std::string readLine(int fd) {
    std::string line;
    char c = 0;
    while (::read(fd, &c, 1) == 1 && c != '\n') {
        line += c;
    }
    return line;
}

std::atomic<bool> askedInTransaction{false};

// The workstation's process: gets to the drive, says "ready", waits for the start, saves its
// donors' donations and reports "done saved failed messages|first message".
[[noreturn]] void runStation(int first, int saves, int toParent, int fromParent) {
    rt::onTransactionBreach([](const std::string&) { askedInTransaction = true; });
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int argc = 1;
    char name[] = "bench_office";
    char* argv[] = {name, nullptr};
    static_cast<void>(new QGuiApplication(argc, argv)); // lives until the process ends
    auto backend = std::make_shared<rt::ui::HeadlessBackend>();
    rt::ui::setBackend(backend);
    rt::ui::HeadlessUserDriver driver(backend);
    scenario::ScenarioRunner runner(driver, {"vomar", patience, nullptr, {}});
    if (!runner.run(scenario::parseScript("the way to the drive", toTheDrive))) {
        writeAll(toParent, "failed\n");
        std::_Exit(1);
    }
    writeAll(toParent, "ready\n");
    readLine(fromParent);
    StationReport report;
    try {
        Station station(driver);
        for (int i = 0; i < saves; ++i) {
            (station.save(first + i, report) ? report.saved : report.failed) += 1;
        }
    } catch (const std::exception& error) {
        report.failed += 1;
        if (report.firstMessage.empty()) {
            report.firstMessage = error.what();
        }
    }
    if (askedInTransaction) {
        report.failed += 1;
        report.firstMessage = "a message box was shown while a transaction was open";
    }
    std::ostringstream line;
    line << "done " << report.saved << ' ' << report.failed << ' ' << report.messages << '|'
         << report.firstMessage << '\n';
    writeAll(toParent, line.str());
    std::fflush(nullptr);
    std::_Exit(0); // the program's threads end with the process
}

struct Child {
    pid_t pid = 0;
    int fromChild = -1;
    int toChild = -1;
    std::filesystem::path folder;
};

std::optional<Child> startStation(const scenario::ScenarioDatabase& database, int first,
                                  int saves) {
    char pattern[] = "/tmp/bench-office-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        return std::nullopt;
    }
    Child child;
    child.folder = pattern;
    database.writeServerSettings(child.folder.string());
    int up[2];
    int down[2];
    if (::pipe(up) != 0 || ::pipe(down) != 0) {
        return std::nullopt;
    }
    std::fflush(nullptr);
    child.pid = ::fork();
    if (child.pid < 0) {
        return std::nullopt;
    }
    if (child.pid == 0) {
        ::close(up[0]);
        ::close(down[1]);
        if (::chdir(child.folder.c_str()) != 0) {
            std::_Exit(1);
        }
        ::setenv("XDG_RUNTIME_DIR", child.folder.c_str(), 1); // the toolkit's, mode 0700
        runStation(first, saves, up[1], down[0]);
    }
    ::close(up[1]);
    ::close(down[0]);
    child.fromChild = up[0];
    child.toChild = down[1];
    return child;
}

void endStation(Child& child) {
    ::close(child.fromChild);
    ::close(child.toChild);
    int status = 0;
    while (::waitpid(child.pid, &status, 0) < 0) {
    }
    std::error_code ignored;
    std::filesystem::remove_all(child.folder, ignored);
}

// --- One office --------------------------------------------------------------------------

struct OfficeResult {
    double seconds = 0;
    StationReport total;
    std::int64_t rows = 0;
    std::int64_t doubled = 0;
    std::int64_t wrongCounts = 0;
    bool ran = false;
};

std::string schemaFile() {
    return std::string(VOMAR_SOURCE_DIR) + "/sql/OsnovnaBaza.sql";
}

OfficeResult runOffice(int processes, int saves) {
    OfficeResult result;
    scenario::ScenarioDatabase database(scenario::ScenarioDatabase::freshName(processes));
    if (auto failed = database.create(schemaFile()); !failed.empty()) {
        std::cerr << "the database could not be made: " << failed << "\n";
        return result;
    }
    if (auto failed = fillDatabase(database, processes * saves); !failed.empty()) {
        std::cerr << "the database could not be filled: " << failed << "\n";
        database.drop();
        return result;
    }
    std::vector<Child> children;
    bool allReady = true;
    for (int station = 0; station < processes && allReady; ++station) {
        auto child = startStation(database, station * saves + 1, saves);
        if (!child) {
            allReady = false;
            break;
        }
        children.push_back(*child);
        // One at a time to the drive: the first login of an office adds its default user.
        if (readLine(children.back().fromChild) != "ready") {
            std::cerr << "workstation " << station + 1 << " did not get to the drive\n";
            allReady = false;
        }
    }
    if (allReady) {
        const auto start = std::chrono::steady_clock::now();
        for (auto& child : children) {
            writeAll(child.toChild, "go\n");
        }
        for (auto& child : children) {
            const std::string line = readLine(child.fromChild);
            std::istringstream in(line);
            std::string word;
            StationReport report;
            in >> word >> report.saved >> report.failed >> report.messages;
            if (word != "done") {
                report.failed += 1;
                report.firstMessage = "the workstation ended without a report";
            } else if (const auto bar = line.find('|'); bar != std::string::npos) {
                report.firstMessage = line.substr(bar + 1);
            }
            result.total.saved += report.saved;
            result.total.failed += report.failed;
            result.total.messages += report.messages;
            if (result.total.firstMessage.empty()) {
                result.total.firstMessage = report.firstMessage;
            }
        }
        result.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        result.ran = true;
    }
    for (auto& child : children) {
        endStation(child);
    }
    result.rows = single(database, "SELECT COUNT(*) FROM evidencija");
    result.doubled =
        single(database, "SELECT COUNT(*) FROM (SELECT id_davatelja FROM evidencija GROUP BY "
                         "id_davatelja, id_akcije HAVING COUNT(*) > 1) AS twice");
    result.wrongCounts = single(
        database, "SELECT COUNT(*) FROM davatelji d WHERE d.brojdavanja <> (SELECT COUNT(*) FROM "
                  "evidencija e WHERE e.id_davatelja = d.id AND e.pristupodbijen <> 'DA')");
    database.drop();
    return result;
}

std::optional<Options> parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--quick") {
            options.quick = true;
            options.processes = {1, 2};
            options.saves = 5;
        } else if (argument == "--saves" && i + 1 < argc) {
            options.saves = std::max(1, std::atoi(argv[++i]));
        } else if (argument == "--processes" && i + 1 < argc) {
            options.processes.clear();
            std::istringstream list(argv[++i]);
            for (std::string item; std::getline(list, item, ',');) {
                options.processes.push_back(std::max(1, std::atoi(item.c_str())));
            }
        } else {
            return std::nullopt;
        }
    }
    return options;
}

} // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    const auto options = parse(argc, argv);
    if (!options) {
        std::cerr << "usage: bench_office [--quick] [--processes 1,2,4,8] [--saves N]\n";
        return 2;
    }
    if (!scenario::ScenarioDatabase::available()) {
        std::cerr << "bench_office: no database server (source .local/db/env.sh)\n";
        return 1;
    }
    std::cout << "workstations  saves  seconds  saves/s  x one  failed  messages  rows  "
                 "doubled  wrong counts\n";
    bool sound = true;
    double oneRate = 0;
    for (const int processes : options->processes) {
        const OfficeResult office = runOffice(processes, options->saves);
        const int expected = processes * options->saves;
        const double rate = office.seconds > 0 ? office.total.saved / office.seconds : 0;
        if (processes == 1) {
            oneRate = rate;
        }
        std::cout << std::setw(12) << processes << std::setw(7) << office.total.saved
                  << std::setw(9) << std::fixed << std::setprecision(1) << office.seconds
                  << std::setw(9) << rate << std::setw(7) << std::setprecision(2)
                  << (oneRate > 0 ? rate / oneRate : 0.0) << std::setw(8) << office.total.failed
                  << std::setw(10) << office.total.messages << std::setw(6) << office.rows
                  << std::setw(9) << office.doubled << std::setw(14) << office.wrongCounts << "\n";
        if (!office.total.firstMessage.empty()) {
            std::cout << "    first message: " << office.total.firstMessage << "\n";
        }
        // A message on a save that was kept (a number taken meanwhile) is counted, not failed.
        const bool officeSound = office.ran && office.total.failed == 0 &&
                                 office.total.saved == expected && office.rows == expected &&
                                 office.doubled == 0 && office.wrongCounts == 0;
        sound = sound && officeSound;
    }
    std::cout << (sound ? "every save kept once, every count right\n"
                        : "FAILED: a save failed or the rows are wrong\n");
    return sound ? 0 : 1;
}
