#pragma once

// One mariadb client, started and logged in once, that runs statement after statement on a
// database: a reference that holds the server's work and the rows' transfer alone, without the
// client's start and login in every statement's time (about 170 ms, which would flatter a short
// list). The client streams its rows (--quick: each row printed as the server sends it, nothing
// kept) and is told after each statement to print an end mark, read back through a pipe; the
// time of the first output (the first rows, or the mark when there are none) is the first
// row's, the mark's the whole statement's.
//
//   benchdb::ClientSession client(database);
//   const auto timing = client.run("SELECT ...");   // timing->firstMs, timing->wholeMs

#include "benchmarks/support/bench_database.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace benchdb {

struct ClientTiming {
    double firstMs = 0; // until the first output of the statement
    double wholeMs = 0; // until its end mark
};

class ClientSession {
public:
    explicit ClientSession(const std::string& database) {
        std::snprintf(errorsPath_, sizeof errorsPath_, "/tmp/vomar-bench-client-%d.err",
                      static_cast<int>(getpid()));
        signal(SIGPIPE, SIG_IGN); // a client that ended is told by write's answer
        int input[2];
        int output[2];
        if (pipe(input) != 0 || pipe(output) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, errorsPath_, O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addclose(&actions, input[1]);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        child_ = spawnClient(
            {"--batch", "--quick", "--unbuffered", "--skip-column-names", "--force", database},
            actions);
        posix_spawn_file_actions_destroy(&actions);
        close(input[0]);
        close(output[1]);
        toClient_ = input[1];
        fromClient_ = output[0];
    }

    ~ClientSession() {
        if (toClient_ >= 0) {
            close(toClient_); // the client ends at the end of its input
        }
        if (child_ > 0) {
            int status = 0;
            waitpid(child_, &status, 0);
        }
        if (fromClient_ >= 0) {
            close(fromClient_);
        }
        unlink(errorsPath_);
    }

    ClientSession(const ClientSession&) = delete;
    ClientSession& operator=(const ClientSession&) = delete;

    // Runs the statement (a trailing semicolon is allowed); its times, or nothing when the
    // client reported an error or has ended.
    std::optional<ClientTiming> run(std::string statement) {
        if (child_ <= 0) {
            return std::nullopt;
        }
        while (!statement.empty() &&
               (statement.back() == ';' || statement.back() == ' ' || statement.back() == '\n')) {
            statement.pop_back();
        }
        const std::string text = statement + ";\nSELECT '" + endMark + "';\n";
        const off_t errorsBefore = errorsSize();
        const auto start = std::chrono::steady_clock::now();
        if (!writeAll(text)) {
            return std::nullopt;
        }
        ClientTiming timing;
        bool first = true;
        std::string tail;
        char block[65536];
        for (;;) {
            const ssize_t got = read(fromClient_, block, sizeof block);
            if (got <= 0) {
                return std::nullopt;
            }
            const double now =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            if (first) {
                timing.firstMs = now;
                first = false;
            }
            tail.append(block, static_cast<std::size_t>(got));
            if (tail.ends_with(std::string(endMark) + "\n")) {
                timing.wholeMs = now;
                break;
            }
            // Keep only what could still hold the start of the mark.
            if (tail.size() > 64) {
                tail.erase(0, tail.size() - 64);
            }
        }
        if (errorsSize() != errorsBefore) {
            return std::nullopt;
        }
        return timing;
    }

private:
    static constexpr const char* endMark = "vomar-benchmark-end-of-statement";

    bool writeAll(const std::string& text) {
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t wrote = write(toClient_, text.data() + done, text.size() - done);
            if (wrote <= 0) {
                return false;
            }
            done += static_cast<std::size_t>(wrote);
        }
        return true;
    }

    off_t errorsSize() const {
        struct stat s {};
        return stat(errorsPath_, &s) == 0 ? s.st_size : 0;
    }

    char errorsPath_[64] = {};
    pid_t child_ = 0;
    int toClient_ = -1;
    int fromClient_ = -1;
};

} // namespace benchdb
