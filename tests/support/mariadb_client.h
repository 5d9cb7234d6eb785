#pragma once

// A question to a server asked by the command-line client `mariadb` in a process of its own:
// a test's own connections cannot ask while one of them waits for the server, and a server
// that is down must not stop the test. The client is started without a shell (no quoting of
// the query) and reads no option file; the password reaches it in its environment only, never
// on a command line.

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace testsupport {

// How the client reaches a server and logs in: `where` are the client's options naming the
// server ({"-S", socket} or {"-h", host, "-P", port}).
struct ClientLogin {
    std::vector<std::string> where;
    std::string user;
    std::string password;
};

// The first line the client prints for `query` in batch mode (columns apart by tabs, a line end
// inside a value printed as \n), without its line end; "" when it prints none (no row, a failed
// query, a server that cannot be reached). The client's messages go nowhere.
inline std::string firstLineOfClient(const ClientLogin& login, const std::string& query) {
    std::vector<std::string> arguments = {"mariadb", "--no-defaults", "-N", "-B"};
    arguments.insert(arguments.end(), login.where.begin(), login.where.end());
    arguments.insert(arguments.end(), {"-u", login.user, "-e", query});
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    std::string password = "MYSQL_PWD=" + login.password;
    std::vector<char*> envp;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (std::string(*variable).rfind("MYSQL_PWD=", 0) != 0) {
            envp.push_back(*variable);
        }
    }
    envp.push_back(password.data());
    envp.push_back(nullptr);

    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t client = 0;
    const int spawned =
        ::posix_spawnp(&client, "mariadb", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);

    // The whole answer is read, so that the client never waits for room in the pipe.
    std::string printed;
    char buffer[4096];
    while (spawned == 0) {
        const ssize_t got = ::read(out[0], buffer, sizeof buffer);
        if (got > 0) {
            printed.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(out[0]);
    if (spawned == 0) {
        int status = 0;
        while (::waitpid(client, &status, 0) < 0 && errno == EINTR) {
        }
    }
    std::string line = printed.substr(0, printed.find('\n'));
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

} // namespace testsupport
