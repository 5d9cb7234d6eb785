/*
 * Builds the two names a conversion writes: the temporary name (the clipped name plus "_File_Upg")
 * and a dated backup suffix taken from local time.
 */
#include "services/layouts/upgrade_names.h"

#include "runtime/core/text.h"

#include <chrono>
#include <ctime>

namespace services {

std::string temporaryUpgradeName(const std::string& name) {
    return std::string(rt::clip(name)) + "_File_Upg";
}

std::string backupSuffixNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, ".%Y%m%d.%H%M%S", &local);
    return text;
}

} // namespace services
