#pragma once

// The office benchmark's database: made fresh from the base schema for each office, with one
// site, one drive and the donors of all workstations (each with the award rows of its sex),
// the deleting clerk's procedure, and the check of what the server kept.

#include "scenario_database.h"

#include <cstdint>
#include <string>
#include <vector>

namespace office {

// The day of the drive: 15.03.2024.
inline constexpr int driveDay = 81527;

// Makes and fills the database; "" or what went wrong.
std::string makeOfficeDatabase(scenario::ScenarioDatabase& database, int donors);

// Adds the history of changes to the filled database: its store (where missing) and the
// triggers of the register's tables, as the program makes them; "" or what went wrong.
std::string addHistory(const scenario::ScenarioDatabase& database);

// The procedure of the deleting clerk: deletes the newest donation and takes it off its donor's
// count, as the drive's window does, `times` times, each in a transaction of its own; every
// deleted number is noted in bench_deleted.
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

OfficeTally tallyOffice(const scenario::ScenarioDatabase& database,
                        const std::vector<int>& failedDonors);

} // namespace office
