#pragma once

// What tells a file from another that later stands under the same name (one renamed over it):
// its device and its inode. A document keeps the identity of the file it was read from or
// written to, so that opening that name again after the file was replaced reads the new file.

#include <cstdint>
#include <filesystem>
#include <sys/stat.h>

namespace rt::automation {

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at `file`; none (all 0) when there is no file there.
inline FileIdentity fileIdentity(const std::filesystem::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) {
        return {};
    }
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

} // namespace rt::automation
