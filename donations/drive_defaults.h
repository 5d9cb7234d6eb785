#pragma once

// The default time range of a new blood drive ("Vrijeme od do:"), kept in podesavanja.ini in
// the folder that is current at run time, section "Solvara", key "akc:OdDO".

#include <string>
#include <string_view>

namespace donations {

// The stored time range; empty when the file, the section or the key is missing.
std::string defaultDriveTimeRange();

// Stores the time range (without trailing blanks) for the next new drives. Empty when it was
// stored, else why not (the file and the system's reason, in cp1250).
std::string storeDefaultDriveTimeRange(std::string_view timeRange);

} // namespace donations
