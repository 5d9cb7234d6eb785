#include "services/office/saved_file.h"

#include "runtime/core/cp1250.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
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

// The reason of an error number, in our words where we have them, else the system's.
std::string reasonOrMessage(int error, const std::filesystem::path& folder) {
    std::string reason = reasonOf(error, folder);
    if (reason.empty()) {
        reason = rt::utf8ToCp1250(std::generic_category().message(error));
    }
    return reason;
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

// Brings what was written of a file or a folder onto the disk: the system's error number of
// the step that fails, or 0.
int settle(const std::filesystem::path& path, int flags) {
    const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC);
    if (descriptor < 0) {
        return errno;
    }
    const int error = ::fsync(descriptor) == 0 ? 0 : errno;
    ::close(descriptor);
    return error;
}

// A name beside `file` that no other file has, reserved by an empty file of that name
// (readable by its owner only): hidden, and ending in the file's own extension, so that the
// application saves it in the same format. Empty with `error` set when none can be made.
std::filesystem::path reserveNameBeside(const std::filesystem::path& file, int& error) {
    const std::string extension = file.extension().string();
    std::string name =
        (folderOf(file) / ("." + file.stem().string() + ".novo-XXXXXX" + extension)).string();
    const int descriptor = ::mkstemps(name.data(), static_cast<int>(extension.size()));
    if (descriptor < 0) {
        error = errno;
        return {};
    }
    ::close(descriptor);
    return name;
}

// Keeps the application's own error boxes shut for as long as it lives.
class ErrorBoxesShut {
public:
    explicit ErrorBoxesShut(MSOFFICECLASS& office)
        : office_(office), reported_(office.reportsErrors()) {
        office_.SETREPORTEXCEPTION(0);
    }
    ~ErrorBoxesShut() { office_.SETREPORTEXCEPTION(reported_ ? 1 : 0); }
    ErrorBoxesShut(const ErrorBoxesShut&) = delete;
    ErrorBoxesShut& operator=(const ErrorBoxesShut&) = delete;

private:
    MSOFFICECLASS& office_;
    bool reported_;
};

// Why the file written as `written` (for `file`) is not whole, or empty: the application
// reported an error since `mark`, it is missing or empty, or it cannot be brought onto the disk.
std::string writtenProblem(const MSOFFICECLASS& office, std::size_t mark,
                           const std::filesystem::path& written,
                           const std::filesystem::path& file) {
    if (office.errorCount() != mark) {
        return fileWriteProblem(file, office.lastError());
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(written, error) ||
        std::filesystem::file_size(written, error) == 0 || error) {
        return fileWriteProblem(file, {});
    }
    if (const int settled = settle(written, O_RDONLY); settled != 0) {
        return reasonOrMessage(settled, folderOf(file));
    }
    return {};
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

std::string saveReplacing(MSOFFICECLASS& office, const std::filesystem::path& file,
                          const SaveSteps& steps) {
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) {
        return cp("Pod tim imenom je mapa.");
    }
    const std::string earlierStays =
        std::filesystem::exists(file, error)
            ? cp(" Dosadašnja datoteka tog imena ostala je kakva je bila.")
            : std::string();
    int reserveError = 0;
    const std::filesystem::path written = reserveNameBeside(file, reserveError);
    if (written.empty()) {
        return reasonOrMessage(reserveError, folderOf(file)) + earlierStays;
    }
    const ErrorBoxesShut shut(office);
    const std::size_t mark = office.errorCount();
    steps.saveAs(shown(written));
    std::string problem = writtenProblem(office, mark, written, file);
    if (problem.empty()) {
        std::filesystem::rename(written, file, error);
        if (error) {
            problem = reasonOrMessage(error.value(), folderOf(file));
        }
    }
    if (!problem.empty()) {
        std::filesystem::remove(written, error);
        return problem + earlierStays;
    }
    // The rename is made lasting with its folder; a folder that cannot be settled (a
    // file system without it) still holds the file.
    static_cast<void>(settle(folderOf(file), O_RDONLY | O_DIRECTORY));
    steps.closeUnsaved();
    steps.open(shown(file));
    return {};
}

} // namespace vomar::office
