#pragma once

// Lines between the office benchmark's processes over pipes: the parent and each of its
// workstations, the relay and the deleting clerk tell each other what to do and what was done.

#include <optional>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace office {

inline bool writeLine(int fd, const std::string& line) {
    const std::string text = line + "\n";
    std::size_t written = 0;
    while (written < text.size()) {
        const auto count = ::write(fd, text.data() + written, text.size() - written);
        if (count <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    return true;
}

// The next line; empty when the other end closed.
inline std::string readLine(int fd) {
    std::string line;
    char c = 0;
    while (::read(fd, &c, 1) == 1 && c != '\n') {
        line += c;
    }
    return line;
}

// A line when one is waiting, without waiting for one.
inline std::optional<std::string> lineIfAny(int fd) {
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, 0) != 1) {
        return std::nullopt;
    }
    return readLine(fd);
}

// Both ends of a pipe, each closed once.
struct Pipe {
    int read = -1;
    int write = -1;

    bool open() {
        int ends[2];
        if (::pipe(ends) != 0) {
            return false;
        }
        read = ends[0];
        write = ends[1];
        return true;
    }
    void closeRead() { closeEnd(read); }
    void closeWrite() { closeEnd(write); }

private:
    static void closeEnd(int& fd) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
};

} // namespace office
