#pragma once

// The office benchmark's database: made fresh from the base schema for each office, with one
// site, one drive and the donors of all workstations (each with the award rows of its sex),
// the deleting clerk's procedure, and the check of what the server kept. Or a register that
// already holds its donors (the million-donor one): the office then saves at a drive of its
// own there, and the register is put back as it was after the run.

#include "scenario_database.h"

#include <cstdint>
#include <string>
#include <vector>

namespace office {

// The day of the drive of a fresh database: 15.03.2024.
inline constexpr int driveDay = 81527;

// Where an office saves: its drive and the donors its workstations enter (firstDonor to
// lastDonor).
struct OfficePlace {
    int drive = 1;
    int firstDonor = 1;
    int lastDonor = 0;
};

// Makes and fills a fresh database for `donors` donors at drive 1; "" or what went wrong.
std::string makeOfficeDatabase(scenario::ScenarioDatabase& database, int donors);

// Adds the history of changes to the filled database: its store (where missing) and the
// triggers of the register's tables, as the program makes them; "" or what went wrong.
std::string addHistory(const scenario::ScenarioDatabase& database);

// Readies a register that holds donors 1 to `donors` already: a drive of the office's own
// (the number after the register's highest, on today's date, so that the drive list opens on
// it), the rows of those donors and of their awards kept aside, the deleting clerk's
// procedure. A run before that was not taken back is taken back first. Sets `place`; "" or
// what went wrong.
std::string prepareRegisterOffice(const scenario::ScenarioDatabase& database, int donors,
                                  OfficePlace& place);

// Takes the run back out of the register: the drive's donations and the drive itself, the
// donors' rows and award rows as they were kept, the deleting clerk's table and procedure.
std::string restoreRegister(const scenario::ScenarioDatabase& database);

// The procedure of the deleting clerk: deletes the newest donation of the office's drive and
// takes it off its donor's count, as the drive's window does, `times` times, each in a
// transaction of its own; every deleted number is noted in bench_deleted.
inline constexpr const char* deleteNewest = "CALL bench_delete_newest(20)";

struct OfficeTally {
    std::int64_t rows = -1;              // donation rows
    std::int64_t deleted = -1;           // deleted by the deleting clerk
    std::int64_t doubled = -1;           // donors recorded twice at the drive
    std::int64_t wrongCounts = -1;       // donors whose count differs from their rows
    std::int64_t toldFailedButKept = -1; // saves the clerk was told failed, stored all the same

    bool read() const {
        return rows >= 0 && deleted >= 0 && doubled >= 0 && wrongCounts >= 0 &&
               toldFailedButKept >= 0;
    }
};

// What the server kept at the office's drive and of its donors.
OfficeTally tallyOffice(const scenario::ScenarioDatabase& database, const OfficePlace& place,
                        const std::vector<int>& failedDonors);

} // namespace office
