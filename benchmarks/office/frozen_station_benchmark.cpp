// A station whose network freezes in the middle of a save, timed with the program's own
// timeouts: the save has locked its donor's row and asked the server to commit when the road
// between the station and the server stops carrying anything (a relay between them, frozen).
// Reported:
//   - how long the frozen station waits before its save is told lost, and what it is told;
//   - how long another station, saving for the same donor straight to the server, waits before
//     the donor's row is its to change (the server ends the silent station's session);
//   - the longest wait of another thread of the frozen station's program for the runtime while
//     the save hangs (its other windows answer meanwhile).
//
//   bench_frozen_station [--quick]
//
// The timeouts are the program's defaults (a reply within 20 s, a silent session ended after
// 60 s), as a station without ReadTimeout or SessionTimeout in mysql_server.ini has them;
// --quick gives 3 s each and only checks that the three outcomes come, as the suite runs it.
// Needs the private MariaDB (source .local/db/env.sh); the database it makes is dropped.

#include "benchmarks/support/bench_database.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/failure.h"
#include "runtime/core/runtime_lock.h"
#include "runtime/data/odbc/api.h"
#include "runtime/data/odbc/connection_timeouts.h"
#include "runtime/data/odbc/owner.h"
#include "runtime/data/transaction.h"
#include "services/datamodel/datamodel_tables.h"
#include "tests/support/relayed_server.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

const std::string databaseName = "vomar_benchmark_frozen";

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Outcome {
    bool saveFailed = false;
    double toldAfter = 0;          // seconds from the freeze to the save's failure
    std::string told;              // what the station was told (cp1250)
    bool otherChanged = false;     // the other station changed the donor and committed
    double otherAfter = 0;         // seconds from the freeze to the other station's change
    double longestRuntimeWait = 0; // seconds another thread of the frozen program waited
};

// The other thread of the frozen station's program: takes the runtime again and again while
// the save hangs, as the program's other windows do, and keeps its longest wait.
void probeRuntime(const std::atomic<bool>& saving, double& longest) {
    while (saving.load()) {
        const auto asked = Clock::now();
        {
            const rt::RuntimeLock lock;
            longest = std::max(longest, secondsSince(asked));
        }
        std::this_thread::sleep_for(20ms);
    }
}

bool prepare(rt::data::odbc::Connection& admin) {
    if (!benchdb::makeDatabase(admin, databaseName)) {
        return false;
    }
    return admin.execute("INSERT INTO davatelji (id, prezime, ime, spol, krvnagrupa, brojdavanja) "
                         "VALUES (1, 'Horvat', 'Ana', 'Z', 'A+', 4)");
}

// `other` is the other station's road to the server, made before the timeouts were set, so
// that its wait for the donor's row is not cut off by a reply timeout.
Outcome freezeDuringCommit(testsupport::RelayedServer& relayed,
                           const std::shared_ptr<rt::data::odbc::Connection>& other) {
    Outcome outcome;
    K_ODBC = relayed.owner(databaseName);
    K_BAZA = databaseName;
    OTVORITABELE();
    if (!DAVATELJI.open()) {
        outcome.told = "DAVATELJI: " + rt::fileError();
        return outcome;
    }
    const rt::RuntimeLock programRuns;
    if (!rt::data::logout(2s, {&DAVATELJI})) {
        outcome.told = "begin: " + rt::fileError();
        return outcome;
    }
    DAVATELJI.clear();
    DAVATELJI->ID = 1;
    if (!DAVATELJI.get(DA_PRIMARY)) {
        outcome.told = "get: " + rt::fileError();
        return outcome;
    }
    DAVATELJI->BROJDAVANJA += 1;
    if (!DAVATELJI.put()) {
        outcome.told = "put: " + rt::fileError();
        return outcome;
    }
    relayed.relay().freeze();
    const auto frozen = Clock::now();
    std::atomic<bool> saving{true};
    std::thread otherStation([&] {
        outcome.otherChanged =
            other->begin(600s) &&
            other->execute("UPDATE davatelji SET brojdavanja = brojdavanja + 10 WHERE id = 1") &&
            other->commit();
        outcome.otherAfter = secondsSince(frozen);
    });
    std::thread otherWindow(probeRuntime, std::cref(saving), std::ref(outcome.longestRuntimeWait));
    outcome.saveFailed = !rt::data::commit();
    outcome.toldAfter = secondsSince(frozen);
    outcome.told = rt::Failure::now().reason();
    saving = false;
    {
        // The other window may be waiting for the runtime this thread holds.
        const rt::RuntimeUnlock waitForTheOthers;
        otherWindow.join();
        otherStation.join();
    }
    relayed.relay().restore();
    return outcome;
}

} // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const auto connect = [](const std::string& database) {
        return rt::data::odbc::Connection::connect(
            rt::data::odbcConnectionString(*rt::data::parseOdbcOwner(benchdb::owner(database))));
    };
    auto admin = connect("");
    if (!admin || !prepare(*admin)) {
        std::cerr << "no database: " << rt::fileError() << "\n";
        return 1;
    }
    const auto other = connect(databaseName);
    if (!other) {
        std::cerr << "the other station cannot connect: " << rt::fileError() << "\n";
        return 1;
    }
    rt::data::odbc::ConnectionTimeouts timeouts; // the program's defaults
    if (quick) {
        timeouts = {3s, 3s, 3s};
    }
    rt::data::odbc::setConnectionTimeouts(timeouts);
    Outcome outcome;
    {
        testsupport::RelayedServer relayed;
        if (!relayed.ready()) {
            std::cerr << relayed.problem() << "\n";
            return 1;
        }
        outcome = freezeDuringCommit(relayed, other);
        DAVATELJI.close();
    }
    admin->execute("DROP DATABASE IF EXISTS " + databaseName);

    std::cout << std::fixed << std::setprecision(1) << "timeouts: reply " << timeouts.reply.count()
              << " s, silent session " << timeouts.idleInTransaction.count() << " s\n"
              << "frozen station told after " << outcome.toldAfter
              << " s: " << rt::cp1250ToUtf8(outcome.told) << "\n"
              << "other station changed the donor after " << outcome.otherAfter << " s\n"
              << std::setprecision(3) << "longest wait of another window of the frozen program: "
              << outcome.longestRuntimeWait << " s\n";
    const bool whole = outcome.saveFailed && outcome.otherChanged;
    if (!whole) {
        std::cerr << "the frozen save was not told failed, or the other station could not save\n";
    }
    return whole ? 0 : 1;
}
