// The restore drill: an office's stations save donations through the program's own save
// routines (each station a procedure thread with a connection of its own) on a durable server
// of the drill's own (tests/scripts/restore_drill.sh starts it, VOMAR_DB_DIR); a backup of
// scripts/backup is made while they save, they save more, a moment is noted, they save more;
// then the server is killed and its data folder removed. scripts/restore brings it back to the
// last save, and again to the noted moment: every donation the stations were told saved is
// there and nothing else (row by row, with each donor's counter), and to the moment exactly
// the saves before it. The same from one node of the tests' cluster when one runs: the stations
// save on node 1, node 2 is backed up meanwhile, and its backup is brought forward with node 2's
// own binary log onto the drill's server, as onto a new machine.

#include "donations/donation_save.h"
#include "runtime/core/error.h"
#include "runtime/core/thread.h"
#include "services/datamodel/datamodel_files.h"
#include "services/layouts/check_open.h"
#include "tests/services/database_fixture.h"
#include "tests/support/galera_cluster.h"
#include "tests/support/new_donation.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <latch>
#include <memory>
#include <mutex>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

using namespace services_test;
using donations::DonationRequest;
using Kind = donations::DonationSaveResult::Kind;

constexpr int stations = 4;
constexpr int donorsPerStation = 5000;
constexpr int savesPerPhase = 15;
constexpr std::int32_t driveDate = 81517;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

std::string sourceDir() {
    return VOMAR_SOURCE_DIR;
}

// Runs a program of the project (its arguments as given, no shell) and answers its exit
// status; the procedure thread that waits for it is idle meanwhile.
int runProgram(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    {
        const rt::IdleWait waiting;
        ::waitpid(child, &status, 0);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The rows of a query on the drill's server as its administrator (the client, through the
// server's socket), each row its cells joined by "|".
std::vector<std::string> serverRows(const std::string& query) {
    const std::string command =
        "'" + sourceDir() + "/scripts/db' sql -N -B -e \"" + query + "\" 2>&1 | tr '\\t' '|'";
    std::vector<std::string> rows;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return rows;
    }
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
        }
        rows.push_back(line);
    }
    ::pclose(pipe);
    return rows;
}

// Kills the drill's server as a power cut or a dead disk would stop it, waits for its end and
// removes its data folder.
void killServerAndLoseItsData() {
    const std::filesystem::path dir = environment("VOMAR_DB_DIR");
    std::ifstream pidFile(dir / "mysqld.pid");
    pid_t pid = 0;
    ASSERT_TRUE(pidFile >> pid) << "no process file of the server in " << dir;
    const int handle = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    ASSERT_GE(handle, 0) << "the server's process " << pid << " is not there";
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    pollfd ended{handle, POLLIN, 0};
    ASSERT_EQ(::poll(&ended, 1, -1), 1); // readable once the process has ended
    ::close(handle);
    std::filesystem::remove_all(dir / "data");
    ASSERT_FALSE(std::filesystem::exists(dir / "data"));
}

// A donation the stations were told was saved: its number and its donor.
struct Told {
    std::int32_t number = 0;
    std::int32_t donor = 0;
    auto operator<=>(const Told&) const = default;
};

class RestoreDrillTest : public DatabaseTest {
protected:
    void SetUp() override {
        if (environment("VOMAR_DB_DIR").empty() || environment("VOMAR_BACKUP_DIR").empty()) {
            GTEST_SKIP() << "the drill runs on a server of its own: tests/scripts/restore_drill.sh";
        }
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // The ban months after a donation, which a save reads.
        QSETUP.free();
        for (const auto& [name, months] : {std::pair{"ZABRANAMJM", "3"}, {"ZABRANAMJZ", "4"}}) {
            QSETUP.clearBuffer();
            QSETUP.buffer().NAREDBA = name;
            QSETUP.buffer().OPISNAREDBE = months;
            QSETUP.add();
        }
        sql("insert into davalista (id, naziv, adresa) values (3, 'Dom zdravlja', 'Ulica 1')");
        sql("insert into akcije (id, opis, datum, opis_davalista) values (1, 'Akcija', 81517, "
            "'Dom zdravlja')");
        sql("insert into davatelji (id, prezime, ime, spol) select seq, concat('P', seq), "
            "'Ana', 'Z' from seq_1_to_" +
            std::to_string(stations * donorsPerStation));
    }

    void TearDown() override {
        QSETUP.free();
        DatabaseTest::TearDown();
    }

    // Every station saves `each` new donations, one donor after another of its own; with
    // `during`, the stations go on saving until it has returned, which it does on the
    // procedure that started them after each station saved once.
    void savePhase(int each, const std::function<void()>& during = {}) {
        const auto boxes = runner.run([&] {
            std::atomic<bool> duringEnded{!during};
            std::latch savedOnce(stations);
            std::latch ended(stations);
            for (int s = 0; s < stations; ++s) {
                rt::startThread(
                    [&, s] {
                        station(s, each, duringEnded, savedOnce);
                        rt::data::TableBase::closeAllOnThisThread();
                        ended.count_down();
                    },
                    0);
            }
            {
                const rt::IdleWait waiting;
                savedOnce.wait();
            }
            if (during) {
                during();
                duringEnded = true;
            }
            const rt::IdleWait waiting;
            ended.wait();
        });
        for (const auto& box : boxes) {
            ADD_FAILURE() << "a station was shown: " << rt::cp1250ToUtf8(box.text);
        }
    }

    void station(int s, int each, const std::atomic<bool>& duringEnded, std::latch& savedOnce) {
        for (rt::data::TableBase* table : std::initializer_list<rt::data::TableBase*>{
                 &DAVATELJI, &EVIDENCIJA, &EVIDENCIJAPRIZNANJA, &KATPRIZNANJA, &QXSELECT}) {
            CHECKOPEN(*table, 1);
        }
        bool counted = false;
        for (int saved = 0; saved < each || !duringEnded.load(); ++saved) {
            const std::int32_t donor = s * donorsPerStation + 1 + nextDonor_[s]++;
            if (nextDonor_[s] > donorsPerStation) {
                break;
            }
            EXPECT_TRUE(fillNewDonation(
                {.donor = donor, .drive = 1, .day = driveDate, .site = 3, .siteName = ""}))
                << rt::errorText();
            const auto result = donations::saveDonation(DonationRequest::Insert, EvidencijaRecord{},
                                                        EVIDENCIJA->BRDAVANJA);
            {
                const std::scoped_lock lock(toldMutex_);
                if (result.kind == Kind::Saved) {
                    told_.push_back({result.number, donor});
                } else {
                    ++notSaved_;
                }
            }
            if (!counted) {
                counted = true;
                savedOnce.count_down();
            }
        }
        if (!counted) {
            savedOnce.count_down();
        }
    }

    // The saves told saved so far, in order of their numbers.
    std::vector<Told> toldSoFar() {
        const std::scoped_lock lock(toldMutex_);
        std::vector<Told> sorted = told_;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }

    // The server's moment one whole second after now, "YYYY-MM-DD HH:MM:SS", once the server's
    // clock has reached it: every save before lies in an earlier second of the binary log,
    // every save after in this one or later.
    std::string noteMoment() {
        catchUp();
        const std::string moment =
            value("select date_format(now() + interval 1 second, '%Y-%m-%d %H:%i:%s')");
        EXPECT_TRUE(db->execute("do sleep(greatest(0, timestampdiff(microsecond, now(6), '" +
                                moment + "') / 1000000))"));
        EXPECT_EQ(value("select now(6) >= '" + moment + "'"), "1");
        return moment;
    }

    // Waits until the server backed up holds every save so far (a node of a cluster may apply
    // the saves of another a moment later).
    virtual void catchUp() {}

    // The restore's arguments besides the moment.
    virtual std::vector<std::string> restoreArguments() { return {}; }

    int runScript(const std::string& name, const std::vector<std::string>& arguments = {}) {
        std::vector<std::string> call{sourceDir() + "/scripts/" + name};
        call.insert(call.end(), arguments.begin(), arguments.end());
        return runProgram(call);
    }

    // Restores the server from the last good backup (to `moment` when given) after it was
    // killed and lost its data, and starts it again.
    void restore(const std::vector<std::string>& arguments) {
        ASSERT_NO_FATAL_FAILURE(killServerAndLoseItsData());
        std::vector<std::string> all = restoreArguments();
        all.insert(all.end(), arguments.begin(), arguments.end());
        ASSERT_EQ(runScript("restore", all), 0);
        ASSERT_EQ(runScript("db", {"start"}), 0);
    }

    // The donations on the server now and the donors whose counter is not 0, against what the
    // stations were told saved.
    void expectExactly(const std::vector<Told>& expected) {
        std::vector<std::string> donations;
        std::vector<std::string> counters;
        for (const Told& t : expected) {
            donations.push_back(std::to_string(t.number) + "|" + std::to_string(t.donor));
        }
        std::vector<Told> byDonor = expected;
        std::sort(byDonor.begin(), byDonor.end(),
                  [](const Told& a, const Told& b) { return a.donor < b.donor; });
        for (const Told& t : byDonor) {
            counters.push_back(std::to_string(t.donor) + "|1");
        }
        const std::string& database = db->name(); // letters, digits and underscores
        EXPECT_EQ(
            serverRows("select id, id_davatelja from " + database + ".evidencija order by id"),
            donations);
        EXPECT_EQ(serverRows("select id, brojdavanja from " + database +
                             ".davatelji where brojdavanja <> 0 order by id"),
                  counters);
    }

    // Saves, a backup while saving, saves, a moment, saves; the server killed, its data lost
    // and restored to the last save, then again to the moment.
    void runDrill() {
        savePhase(savesPerPhase);
        savePhase(1, [this] { EXPECT_EQ(runScript("backup"), 0) << "the backup while saving"; });
        const std::size_t savedWithBackup = toldSoFar().size();
        ASSERT_GT(savedWithBackup, static_cast<std::size_t>(stations * savesPerPhase));
        savePhase(savesPerPhase);
        const std::vector<Told> beforeMoment = toldSoFar();
        const std::string moment = noteMoment();
        savePhase(savesPerPhase);
        const std::vector<Told> everything = toldSoFar();
        ASSERT_EQ(notSaved_, 0) << "saves told not saved";
        ASSERT_EQ(everything.size(), beforeMoment.size() + stations * savesPerPhase);

        ASSERT_NO_FATAL_FAILURE(restore({}));
        {
            SCOPED_TRACE("restored to the last save");
            expectExactly(everything);
        }
        ASSERT_NO_FATAL_FAILURE(restore({"--until", moment}));
        {
            SCOPED_TRACE("restored to " + moment);
            expectExactly(beforeMoment);
        }
    }

    std::array<int, stations> nextDonor_{};
    std::mutex toldMutex_;
    std::vector<Told> told_;
    int notSaved_ = 0;
};

// An environment variable of this process set for as long as it lives, the former value back
// afterwards.
class SetEnvironment {
public:
    SetEnvironment(const char* name, const std::string& value) : name_(name) {
        if (const char* former = std::getenv(name)) {
            former_ = former;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~SetEnvironment() {
        if (former_) {
            ::setenv(name_, former_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    SetEnvironment(const SetEnvironment&) = delete;
    SetEnvironment& operator=(const SetEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> former_;
};

class ClusterRestoreDrillTest : public RestoreDrillTest {
protected:
    void SetUp() override {
        if (const std::string why = cluster.unavailable(); !why.empty()) {
            GTEST_SKIP() << why;
        }
        if (cluster.ask(2, "SELECT @@log_bin") != "1") {
            GTEST_SKIP() << "node 2 of the cluster keeps no binary log (started before the nodes "
                            "kept one: scripts/galera stop; scripts/galera start)";
        }
        for (const char* name :
             {"ODBCINI", "VOMAR_ODBC_DSN", "VOMAR_DB_USER", "VOMAR_DB_PASSWORD"}) {
            kept_.push_back(std::make_unique<SetEnvironment>(name, environment(name)));
        }
        cluster.useDataSources(1);
        kept_.push_back(std::make_unique<SetEnvironment>("VOMAR_BACKUP_SOCKET", cluster.socket(2)));
        RestoreDrillTest::SetUp();
    }
    void TearDown() override {
        RestoreDrillTest::TearDown();
        kept_.clear();
    }

    void catchUp() override {
        EXPECT_NE(cluster.ask(2, "SET SESSION wsrep_sync_wait = 1; SELECT COUNT(*) FROM " +
                                     db->name() + ".evidencija"),
                  "");
    }

    std::vector<std::string> restoreArguments() override {
        return {"--binlog-from",
                std::filesystem::path(cluster.socket(2)).parent_path().string() + "/binlog"};
    }

    testsupport::GaleraCluster cluster{sourceDir()};
    std::vector<std::unique_ptr<SetEnvironment>> kept_;
};

TEST_F(RestoreDrillTest, EverySaveToldSavedComesBackAndNothingElseAndToAMomentOnlyThoseBefore) {
    runDrill();
}

TEST_F(ClusterRestoreDrillTest, FromABackupOfOneNodeWithItsOwnLogTheSame) {
    runDrill();
}

} // namespace
