/*
 * Finds and starts a program that opens a saved file, and keeps a private per-process folder for
 * unsaved copies. findOfficeLauncher takes the program named by VOMAR_OFFICE_PROGRAM when that
 * variable is set, else the first of libreoffice, soffice and xdg-open that findOnPath finds;
 * openInOfficeSuite starts it detached and does nothing without one. presentationFolder goes to a
 * single function-local CopyFolder, whose mutex serialises its creation and whose destructor
 * removes it at static destruction.
 */
#include "runtime/automation/desktop_opener.h"

#include "runtime/automation/value.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/detached_process.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace rt::automation {

namespace {

// Walks PATH from left to right and returns the first executable that is not a directory; empty
// entries are skipped instead of standing for the current folder, and an unset PATH finds nothing.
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

    // Each call checks that the folder still exists; one that has vanished is replaced by a new
    // folder under a different name, and the old path is forgotten.
    std::filesystem::path get() {
        std::lock_guard lock(mutex_);
        std::error_code error;
        if (!path_.empty() && std::filesystem::is_directory(path_, error)) {
            return path_;
        }
        const std::filesystem::path base = std::filesystem::temp_directory_path(error);
        std::string name = (base / "vomar-office-XXXXXX").string();
        // The error from temp_directory_path is tested first, so mkdtemp is never called on a name
        // built from a failed lookup.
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
    if (const char* chosen = std::getenv("VOMAR_OFFICE_PROGRAM"); chosen != nullptr) {
        // Named by the settings of this machine, or none at all when set empty.
        const std::string_view name = chosen;
        if (name.empty()) {
            return {};
        }
        // A name holding a slash is taken as a path and used only when it is executable; a name
        // without one is looked up on PATH like the defaults.
        if (name.find('/') != std::string_view::npos) {
            return ::access(chosen, X_OK) == 0 ? std::filesystem::path(name)
                                               : std::filesystem::path();
        }
        return findOnPath(name);
    }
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
    // The file goes as one argument, made absolute against the current folder.
    rt::startDetached(launcher, {std::filesystem::absolute(file).string()});
}

} // namespace rt::automation
