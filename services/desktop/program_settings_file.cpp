/*
 * Builds the settings file's path from the working folder, falling back to the current folder;
 * when that also fails, only the bare file name is left.
 */
#include "services/desktop/program_settings_file.h"

#include "services/datamodel/datamodel_files.h"

#include <filesystem>

namespace shell {

std::string programSettingsPath() {
    std::string folder = GLO_MJESTORADA.clipped();
    if (folder.empty()) {
        std::error_code error;
        folder = std::filesystem::current_path(error).string();
    }
    return (std::filesystem::path(folder) / programSettingsFile).string();
}

} // namespace shell
