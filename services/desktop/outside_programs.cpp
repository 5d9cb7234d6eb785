/*
 * Starts child processes with posix_spawnp from an argument vector and a merged environment. Spawn
 * file actions set the folder, standard input and standard error, and close every higher
 * descriptor. runAndWait spawns and then waits with the runtime lock released. startProgram spawns
 * and leaves a detached thread to reap the child. findProgramBesideUs looks beside our executable,
 * found through /proc/self/exe, before it searches PATH.
 */
#include "services/desktop/outside_programs.h"

#include "runtime/core/runtime_lock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace shell {

namespace {

// The environment of the child: ours with the call's variables set.
std::vector<std::string> childEnvironment(const ProgramCall& call) {
    // The map keeps each name once, so a call's variable replaces the inherited one, and the
    // result comes out sorted by name; e.g. inherited HOME=/a with call {"HOME","/b"} gives
    // HOME=/b.
    std::map<std::string, std::string> variables;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string text(*entry);
        const std::size_t equals = text.find('=');
        // Entries without '=' are dropped.
        if (equals != std::string::npos) {
            variables[text.substr(0, equals)] = text.substr(equals + 1);
        }
    }
    for (const auto& [name, value] : call.environment) {
        variables[name] = value;
    }
    std::vector<std::string> result;
    result.reserve(variables.size());
    for (const auto& [name, value] : variables) {
        result.push_back(name + "=" + value);
    }
    return result;
}

// The pointers point into `texts`, which must outlive them and stay unchanged; the trailing null
// ends the array as posix_spawnp requires.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    result.reserve(texts.size() + 1);
    for (std::string& text : texts) {
        result.push_back(text.data());
    }
    result.push_back(nullptr);
    return result;
}

// Pairs init with destroy, so every early return from spawn frees the actions.
class FileActions {
public:
    FileActions() { ::posix_spawn_file_actions_init(&actions_); }
    ~FileActions() { ::posix_spawn_file_actions_destroy(&actions_); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_{};
};

// The started process, or no value.
std::optional<pid_t> spawn(const ProgramCall& call) {
    // Without arguments there is no argv[0] to run.
    if (call.arguments.empty()) {
        return std::nullopt;
    }
    FileActions actions;
    if (!call.folder.empty() &&
        ::posix_spawn_file_actions_addchdir_np(actions.get(), call.folder.c_str()) != 0) {
        return std::nullopt;
    }
    if (!call.input.empty()) {
        // Opened relative to the program's folder, as a redirection there would be.
        std::filesystem::path input(call.input);
        if (input.is_relative() && !call.folder.empty()) {
            input = std::filesystem::path(call.folder) / input;
        }
        // The input must be readable now, or the call fails before any child is made.
        if (::access(input.c_str(), R_OK) != 0 ||
            ::posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, input.c_str(), O_RDONLY,
                                               0) != 0) {
            return std::nullopt;
        }
    }
    // File actions run in the order added, after the chdir, so a relative name here is taken in
    // call.folder; the file is created or emptied with mode 0600.
    if (!call.errors.empty() &&
        ::posix_spawn_file_actions_addopen(actions.get(), STDERR_FILENO, call.errors.c_str(),
                                           O_WRONLY | O_CREAT | O_TRUNC, 0600) != 0) {
        return std::nullopt;
    }
    // The program gets its standard descriptors and nothing else of this process: no socket of
    // a database connection, no file of the program.
    if (::posix_spawn_file_actions_addclosefrom_np(actions.get(), STDERR_FILENO + 1) != 0) {
        return std::nullopt;
    }
    // Copies, because pointers() needs writable strings that live until posix_spawnp returns.
    std::vector<std::string> arguments = call.arguments;
    std::vector<std::string> environment = childEnvironment(call);
    auto argv = pointers(arguments);
    auto envp = pointers(environment);
    pid_t pid = 0;
    // posix_spawnp searches PATH when argv[0] contains no slash.
    if (::posix_spawnp(&pid, argv[0], actions.get(), nullptr, argv.data(), envp.data()) != 0) {
        return std::nullopt;
    }
    return pid;
}

int waitFor(pid_t pid) {
    int status = 0;
    // Retries when a signal interrupts the wait; any other error gives 127, as for a program that
    // could not start.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return 127;
        }
    }
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    if (WIFSIGNALED(status)) {
        // E.g. a child killed by SIGKILL (9) gives 137.
        return 128 + WTERMSIG(status);
    }
    return 127;
}

} // namespace

int runAndWait(const ProgramCall& call) {
    const auto pid = spawn(call);
    if (!pid) {
        return 127;
    }
    // Spawning happens under the lock; the lock is released only for the wait itself.
    const rt::RuntimeUnlock unlock;
    return waitFor(*pid);
}

bool startProgram(const ProgramCall& call) {
    const auto pid = spawn(call);
    if (!pid) {
        return false;
    }
    // The thread only reaps the child so that it leaves no zombie; the exit code is dropped.
    std::thread([process = *pid] { waitFor(process); }).detach();
    return true;
}

std::string ownFolder() {
    std::error_code error;
    // Any error reading the link gives an empty folder.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.parent_path().string();
}

std::optional<std::string> findProgramBesideUs(const std::string& name) {
    const std::string folder = ownFolder();
    if (!folder.empty()) {
        const auto beside = std::filesystem::path(folder) / name;
        if (::access(beside.c_str(), X_OK) == 0) {
            return beside.string();
        }
    }
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "";
    // Splits PATH at colons and skips empty entries rather than treating them as the current
    // folder; e.g. "/bin::/usr/bin" tries /bin, then /usr/bin.
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view entry = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (entry.empty()) {
            continue;
        }
        const auto candidate = std::filesystem::path(entry) / name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    return std::nullopt;
}

} // namespace shell
