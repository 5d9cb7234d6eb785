#include "runtime/automation/desktop_opener.h"

#include <cstdlib>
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

} // namespace

std::filesystem::path presentationFolder() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vomar-office-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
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
