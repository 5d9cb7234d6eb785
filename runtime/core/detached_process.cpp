/*
 * Starts a program as an orphan process that init reaps, without waiting for it. The caller forks
 * a child that starts a new session, forks the grandchild that runs the program and exits at once;
 * the caller waits only for that child. The grandchild clears its signal mask, resets signals,
 * sends its standard streams to /dev/null, closes other descriptors, changes folder and execs. A
 * true result means the grandchild was forked, not that the program ran.
 */
#include "runtime/core/detached_process.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rt {

namespace {

// Closes every descriptor from `first` on; async-signal-safe.
void closeFrom(int first) {
#ifdef SYS_close_range
    // Closes everything up to the highest descriptor in one call; on failure the loop below closes
    // them one by one.
    if (::syscall(SYS_close_range, static_cast<unsigned>(first), UINT_MAX, 0U) == 0) {
        return;
    }
#endif
    const long most = ::sysconf(_SC_OPEN_MAX);
    for (long fd = first; fd < (most > 0 ? most : 65536); ++fd) {
        ::close(static_cast<int>(fd));
    }
}

// In the started program's process, between fork and exec: only async-signal-safe calls.
[[noreturn]] void becomeProgram(const char* program, char* const* argv, const char* folder) {
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // Ignored signals stay ignored across exec, so they are set back to their defaults here.
    for (const int signal : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD}) {
        ::signal(signal, SIG_DFL);
    }
    const int null = ::open("/dev/null", O_RDWR);
    if (null < 0) {
        ::_exit(127);
    }
    for (const int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (null != standard && ::dup2(null, standard) < 0) {
            ::_exit(127);
        }
    }
    closeFrom(STDERR_FILENO + 1);
    // An empty folder leaves the inherited working directory.
    if (folder[0] != '\0' && ::chdir(folder) != 0) {
        ::_exit(127);
    }
    ::execv(program, argv);
    ::_exit(127);
}

} // namespace

bool startDetached(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& folder) {
    // Checked beforehand because a failed exec in the grandchild never reaches the caller.
    if (::access(program.c_str(), X_OK) != 0 || std::filesystem::is_directory(program)) {
        return false;
    }
    // Everything the child needs is made before the fork.
    std::string programText = program.string();
    std::string folderText = folder.string();
    std::vector<std::string> texts;
    texts.reserve(arguments.size() + 1);
    texts.push_back(programText);
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(texts.size() + 1);
    for (std::string& text : texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        // The child only makes the program's process and ends, so init reaps the program.
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            becomeProgram(programText.c_str(), argv.data(), folderText.c_str());
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    // A signal may interrupt the wait; it is retried only then.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace rt
