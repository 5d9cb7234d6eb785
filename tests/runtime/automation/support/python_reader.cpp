/*
 * Starts a Python 3 child whose standard output and standard error go into two pipes, reads both
 * pipes until each one closes, then waits for the child and reports its exit code. Pipe owns the
 * descriptors and closes whatever is still open when it goes out of scope, so the early return on
 * a failed start releases them too. lines splits the captured output so that tests can compare it
 * line by line.
 */
#include "python_reader.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace automation_test {

namespace {

// Both ends are opened close-on-exec, so the child keeps only the copies that dup2 puts on
// descriptors 1 and 2. If pipe2 fails, both ends stay -1.
struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) == 0) {
            read = ends[0];
            write = ends[1];
        }
    }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    void closeRead() {
        if (read >= 0) {
            ::close(read);
            read = -1;
        }
    }
    void closeWrite() {
        if (write >= 0) {
            ::close(write);
            write = -1;
        }
    }
};

} // namespace

PythonResult runPython(const std::string& script, const std::vector<std::string>& args) {
    PythonResult result;
    Pipe out;
    Pipe err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out.write, 1);
    posix_spawn_file_actions_adddup2(&actions, err.write, 2);
    // Debian's interpreter, which has the distribution's modules; another python3 earlier on
    // the search path (a version manager's) may not.
    const std::string interpreter =
        ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    std::vector<std::string> words = {interpreter, "-c", script};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned =
        posix_spawnp(&child, interpreter.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write ends must be closed here. Otherwise each pipe keeps a writer, never
    // reports end of file, and the read loop below waits forever.
    out.closeWrite();
    err.closeWrite();
    if (spawned != 0) {
        result.errors = "python3 could not be started";
        return result;
    }
    // Both pipes are polled together, so a child that fills one pipe while the other is being read
    // cannot stall. A read of zero bytes or an error retires that pipe, and setting its fd to -1
    // makes poll skip it.
    pollfd fds[2] = {{out.read, POLLIN, 0}, {err.read, POLLIN, 0}};
    std::string* targets[2] = {&result.output, &result.errors};
    int open = 2;
    while (open > 0) {
        // A poll interrupted by a signal is retried. Any other failure ends the loop with whatever
        // was read so far.
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP)) == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                targets[i]->append(buffer, static_cast<std::size_t>(got));
            } else {
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal reports -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Each '\n' ends a line, and one trailing '\r' is dropped. A last line without '\n' still counts,
// but a final '\n' adds no empty line. So "a\r\nb\n" gives {"a", "b"}, "\n\n" gives two empty
// lines, and "" gives none.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        result.push_back(line);
        start = end + 1;
    }
    return result;
}

} // namespace automation_test
