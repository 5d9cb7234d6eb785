#include "runtime/automation/desktop_opener.h"

#include "runtime/automation/value.h"
#include "runtime/core/cp1250.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace rt::automation {

namespace {

std::filesystem::path findOnPath(std::string_view program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) {
        return {};
    }
    std::string_view rest = path;
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        if (folder.empty()) {
            continue;
        }
        const std::filesystem::path candidate = std::filesystem::path(folder) / program;
        if (::access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate)) {
            return candidate;
        }
    }
    return {};
}

// Starts the program detached (its own session, reaped by init) so that nobody waits for it.
void startDetached(const std::filesystem::path& program, const std::filesystem::path& file) {
    std::string programText = program.string();
    std::string fileText = file.string();
    std::vector<char*> argv = {programText.data(), fileText.data(), nullptr};
    const pid_t child = ::fork();
    if (child < 0) {
        return;
    }
    if (child == 0) {
        // Only async-signal-safe calls between fork and exec.
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::execv(argv[0], argv.data());
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
}

// The folder of the copies: made on first use under a name nobody can foresee (mkdtemp: mode
// 0700, created only when it did not exist), removed with everything in it when the program
// ends.
class CopyFolder {
public:
    CopyFolder() = default;
    CopyFolder(const CopyFolder&) = delete;
    CopyFolder& operator=(const CopyFolder&) = delete;
    ~CopyFolder() {
        if (!path_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }

    std::filesystem::path get() {
        std::lock_guard lock(mutex_);
        std::error_code error;
        if (!path_.empty() && std::filesystem::is_directory(path_, error)) {
            return path_;
        }
        const std::filesystem::path base = std::filesystem::temp_directory_path(error);
        std::string name = (base / "vomar-office-XXXXXX").string();
        if (error || ::mkdtemp(name.data()) == nullptr) {
            throw AutomationError("Cannot make a folder for copies in \"" +
                                  rt::utf8ToCp1250(base.string()) + "\"");
        }
        path_ = name;
        return path_;
    }

private:
    std::mutex mutex_;
    std::filesystem::path path_;
};

CopyFolder& copyFolder() {
    static CopyFolder folder;
    return folder;
}

} // namespace

std::filesystem::path presentationFolder() {
    return copyFolder().get();
}

std::filesystem::path findOfficeLauncher() {
    for (const char* program : {"libreoffice", "soffice", "xdg-open"}) {
        if (auto found = findOnPath(program); !found.empty()) {
            return found;
        }
    }
    return {};
}

void openInOfficeSuite(const std::filesystem::path& file) {
    const std::filesystem::path launcher = findOfficeLauncher();
    if (launcher.empty()) {
        return;
    }
    startDetached(launcher, std::filesystem::absolute(file));
}

} // namespace rt::automation
