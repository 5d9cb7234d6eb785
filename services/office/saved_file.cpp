#include "services/office/saved_file.h"

#include "runtime/core/cp1250.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace vomar::office {

namespace {

// What a trial write puts beside the file: enough to find a disk that is full.
constexpr std::size_t trialBytes = 1 << 20;

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

std::string shown(const std::filesystem::path& path) {
    return rt::utf8ToCp1250(path.string());
}

// The reason of a failed write of a file into `folder`, from the system's error number;
// empty for an error without words of ours.
std::string reasonOf(int error, const std::filesystem::path& folder) {
    switch (error) {
    case EROFS:
        return cp("Disk na kojem je mapa ") + shown(folder) + cp(" je samo za čitanje.");
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return cp("Na disku mape ") + shown(folder) + cp(" nema dovoljno mjesta.");
    case EACCES:
    case EPERM:
        return cp("Nema dopuštenja za pisanje u mapu ") + shown(folder) + ".";
    case ENOENT:
    case ENOTDIR:
        return cp("Mapa ") + shown(folder) + cp(" ne postoji.");
    default:
        return {};
    }
}

// Writes a trial file into the folder and removes it again: the system's error number of the
// first step that fails, or 0.
int trialWrite(const std::filesystem::path& folder) {
    std::string name = (folder / ".vomar-proba-XXXXXX").string();
    const int descriptor = ::mkstemp(name.data());
    if (descriptor < 0) {
        return errno;
    }
    int error = 0;
    const std::string block(64 * 1024, '\0');
    for (std::size_t written = 0; written < trialBytes && error == 0;) {
        const ssize_t n = ::write(descriptor, block.data(), block.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
        } else {
            written += static_cast<std::size_t>(n);
        }
    }
    if (error == 0 && ::fsync(descriptor) != 0) {
        error = errno;
    }
    ::close(descriptor);
    ::unlink(name.c_str());
    return error;
}

std::filesystem::path folderOf(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

} // namespace

std::string fileWriteProblem(const std::filesystem::path& file, std::string_view reported) {
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) {
        return cp("Pod tim imenom je mapa.");
    }
    const std::filesystem::path folder = folderOf(file);
    if (const int trial = trialWrite(folder); trial != 0) {
        if (std::string reason = reasonOf(trial, folder); !reason.empty()) {
            return reason;
        }
    }
    if (reported.empty()) {
        return cp("Datoteka nije zapisana.");
    }
    return cp("Program javlja: ") + std::string(reported);
}

std::string saveReplacing(const MSOFFICECLASS& office, const std::filesystem::path& file,
                          const std::function<void()>& save) {
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) {
        return cp("Pod tim imenom je mapa.");
    }
    std::filesystem::remove(file, error);
    if (error && std::filesystem::exists(file)) {
        std::string reason = reasonOf(error.value(), folderOf(file));
        if (reason.empty()) {
            reason = rt::utf8ToCp1250(error.message());
        }
        return cp("Postojeća datoteka se ne može zamijeniti. ") + reason;
    }
    const std::size_t before = office.errorCount();
    save();
    const bool failed = office.errorCount() != before;
    if (failed || !std::filesystem::is_regular_file(file, error)) {
        return fileWriteProblem(file, failed ? office.lastError() : std::string());
    }
    return {};
}

} // namespace vomar::office
