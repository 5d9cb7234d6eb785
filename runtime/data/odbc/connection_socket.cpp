#include "runtime/data/odbc/connection_socket.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdlib>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

namespace rt::data::odbc {

namespace {

// The TCP port of an address, 0 for another family.
int portOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) {
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    }
    if (address.ss_family == AF_INET6) {
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    }
    return 0;
}

int localPortOf(int fd) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    return getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0 ? portOf(address)
                                                                                : 0;
}

int peerPortOf(int fd) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    return getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0 ? portOf(address)
                                                                                : 0;
}

bool optionSet(int fd, int option, int value) {
    int set = 0;
    socklen_t length = sizeof set;
    return getsockopt(fd, SOL_SOCKET, option, &set, &length) == 0 && set == value;
}

} // namespace

OpenSockets openStreamSockets() {
    OpenSockets sockets;
    DIR* folder = opendir("/proc/self/fd");
    if (folder == nullptr) {
        return sockets;
    }
    const int own = dirfd(folder);
    while (const dirent* entry = readdir(folder)) {
        char* end = nullptr;
        const long number = std::strtol(entry->d_name, &end, 10);
        const int fd = static_cast<int>(number);
        if (end == entry->d_name || *end != '\0' || fd == own) {
            continue;
        }
        struct stat status {};
        if (fstat(fd, &status) != 0 || !S_ISSOCK(status.st_mode) ||
            !optionSet(fd, SO_TYPE, SOCK_STREAM)) {
            continue;
        }
        sockets.push_back(
            {fd, status.st_ino, optionSet(fd, SO_ACCEPTCONN, 1), localPortOf(fd), peerPortOf(fd)});
    }
    closedir(folder);
    return sockets;
}

NewSocket theNewSocket(const OpenSockets& before, const OpenSockets& after, bool overlapped) {
    const auto listenedOn = [&](int port) {
        return port != 0 && std::any_of(after.begin(), after.end(), [&](const OpenSocket& s) {
                   return s.listening && s.localPort == port;
               });
    };
    OpenSockets made;
    for (const OpenSocket& socket : after) {
        if (!socket.listening && !listenedOn(socket.localPort) &&
            std::find(before.begin(), before.end(), socket) == before.end()) {
            made.push_back(socket);
        }
    }
    if (made.size() > 1 && overlapped) {
        return NewSocket{std::nullopt, true};
    }
    if (made.size() > 1) {
        std::erase_if(made, [&](const OpenSocket& s) { return !listenedOn(s.peerPort); });
    }
    if (made.size() != 1) {
        return NewSocket{};
    }
    return NewSocket{made.front().fd, false};
}

} // namespace rt::data::odbc
