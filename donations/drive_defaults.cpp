#include "donations/drive_defaults.h"

#include "runtime/core/text.h"
#include "services/desktop/ini_file.h"

namespace donations {

namespace {

constexpr const char* fileName = "podesavanja.ini";
constexpr const char* section = "Solvara";
constexpr const char* key = "akc:OdDO";

} // namespace

std::string defaultDriveTimeRange() {
    return shell::readIniValue(fileName, section, key);
}

std::string storeDefaultDriveTimeRange(std::string_view timeRange) {
    return shell::writeIniValueProblem(fileName, section, key, std::string(rt::clip(timeRange)));
}

} // namespace donations
