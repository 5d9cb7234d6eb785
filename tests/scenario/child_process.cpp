/*
 * Runs a program through posix_spawnp with a pipe for each standard stream, then feeds its input
 * and drains both outputs in one poll loop before waiting for it to exit. Descriptor closes the
 * pipe ends as it goes out of scope, so every return releases them. The parent's copies of the
 * child's ends are closed right after the spawn, so reads see end of file once the child exits.
 * environmentWith merges our environment with the extra variables, and pointers turns strings into
 * the null-terminated arrays that posix_spawnp takes.
 */
#include "child_process.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// No standard header has to declare environ, so it is declared here.
extern char** environ;

namespace scenario {

namespace {

// Closes a file descriptor when it goes.
class Descriptor {
public:
    // -1 means "no descriptor"; reset closes only non-negative values, so an empty Descriptor
    // closes nothing.
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes the held descriptor, if any, and takes the new one. reset() with no argument leaves
    // it at -1, which the poll loop uses to mark a stream as finished.
    void reset(int fd = -1) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }

private:
    int fd_;
};

// Copies each NAME=VALUE entry of our environment unless NAME is a key of `extra`, then appends
// every extra pair, so an extra variable replaces ours instead of appearing twice. Entries without
// '=' are kept as they are.
std::vector<std::string> environmentWith(const std::map<std::string, std::string>& extra) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        const auto equals = text.find('=');
        if (equals != std::string::npos && extra.contains(text.substr(0, equals))) {
            continue;
        }
        entries.push_back(text);
    }
    for (const auto& [name, value] : extra) {
        entries.push_back(name + "=" + value);
    }
    return entries;
}

// The pointers point into `texts`, so `texts` must outlive the result and must not be resized; the
// trailing null ends the array.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (auto& text : texts) {
        result.push_back(text.data());
    }
    result.push_back(nullptr);
    return result;
}

} // namespace

ProcessResult runProcess(const std::vector<std::string>& arguments, const ProcessOptions& options) {
    ProcessResult result;
    int input[2];
    int output[2];
    int errors[2];
    // All ends are O_CLOEXEC, so the child keeps only the copies that the file actions dup2 onto
    // descriptors 0, 1 and 2.
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0 ||
        ::pipe2(errors, O_CLOEXEC) != 0) {
        result.errors = std::strerror(errno);
        return result;
    }
    Descriptor inputRead(input[0]);
    Descriptor inputWrite(input[1]);
    Descriptor outputRead(output[0]);
    Descriptor outputWrite(output[1]);
    Descriptor errorsRead(errors[0]);
    Descriptor errorsWrite(errors[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!options.inputFile.empty()) {
        // With inputFile set, the child opens that file as standard input and the input pipe stays
        // unused.
        posix_spawn_file_actions_addopen(&actions, 0, options.inputFile.c_str(), O_RDONLY, 0);
    } else {
        posix_spawn_file_actions_adddup2(&actions, inputRead.get(), 0);
    }
    posix_spawn_file_actions_adddup2(&actions, outputWrite.get(), 1);
    posix_spawn_file_actions_adddup2(&actions, errorsWrite.get(), 2);

    // argv needs non-const char*, so the arguments are copied into strings of our own;
    // posix_spawnp looks up argv[0] in PATH.
    auto argumentTexts = arguments;
    auto argv = pointers(argumentTexts);
    auto environmentTexts = environmentWith(options.environment);
    auto envp = pointers(environmentTexts);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number instead of setting errno. exitCode keeps its -1 in
    // this case.
    if (spawned != 0) {
        result.errors =
            std::string("cannot run ") + arguments.front() + ": " + std::strerror(spawned);
        return result;
    }
    // read sees end of file only when no process holds a write end, so the parent's copies must
    // close here.
    inputRead.reset();
    outputWrite.reset();
    errorsWrite.reset();

    // Feed the input and read both outputs together, so that no pipe fills up.
    std::size_t written = 0;
    // With no input text, the write end closes at once, so the child reads end of file straight
    // away.
    if (options.inputText.empty()) {
        inputWrite.reset();
    }
    std::vector<pollfd> polls;
    char buffer[4096];
    // Loops until all three streams are closed; each one is reset to -1 as it finishes and drops
    // out of the next poll set.
    while (outputRead.get() >= 0 || errorsRead.get() >= 0 || inputWrite.get() >= 0) {
        polls.clear();
        if (outputRead.get() >= 0) {
            polls.push_back({outputRead.get(), POLLIN, 0});
        }
        if (errorsRead.get() >= 0) {
            polls.push_back({errorsRead.get(), POLLIN, 0});
        }
        if (inputWrite.get() >= 0) {
            polls.push_back({inputWrite.get(), POLLOUT, 0});
        }
        // A timeout of -1 waits without limit. EINTR retries; any other error leaves the loop with
        // whatever was already read.
        if (::poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        for (const auto& entry : polls) {
            // A hung-up pipe reports POLLHUP in revents, so it also reaches read, which returns 0
            // and closes the stream.
            if (entry.revents == 0) {
                continue;
            }
            if (entry.fd == inputWrite.get()) {
                const auto count = ::write(entry.fd, options.inputText.data() + written,
                                           options.inputText.size() - written);
                // Writes may be partial; `written` advances across rounds until the whole text is
                // sent. A failed write or the last byte closes the input, so the child sees end of
                // file.
                if (count <= 0 ||
                    (written += static_cast<std::size_t>(count)) >= options.inputText.size()) {
                    inputWrite.reset();
                }
                continue;
            }
            const auto count = ::read(entry.fd, buffer, sizeof buffer);
            // 0 means end of file and a negative count means an error; either way that stream
            // closes.
            if (count <= 0) {
                (entry.fd == outputRead.get() ? outputRead : errorsRead).reset();
                continue;
            }
            (entry.fd == outputRead.get() ? result.output : result.errors)
                .append(buffer, static_cast<std::size_t>(count));
        }
    }
    int status = 0;
    // waitpid is retried when a signal interrupts it.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal gives -1; otherwise its exit status is returned.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace scenario
