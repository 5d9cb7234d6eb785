#include "runtime/core/private_files.h"

#include <sys/stat.h>

namespace rt {

mode_t keepNewFilesPrivate() {
    const mode_t before = ::umask(S_IRWXG | S_IRWXO);
    ::umask(before | S_IRWXG | S_IRWXO);
    return before;
}

bool copyFilePrivately(const std::filesystem::path& from, const std::filesystem::path& to,
                       std::error_code& error) {
    namespace fs = std::filesystem;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (!error) {
        fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, error);
    }
    return !error;
}

} // namespace rt
