// Finding the socket that the driver opened for a connection: the process's open sockets are
// listed before and after the connection is made (one connection is made at a time).
#pragma once

#include <cstdint>
#include <optional>
#include <sys/types.h>
#include <vector>

namespace rt::data::odbc {

// An open stream socket of the process.
struct OpenSocket {
    int fd = -1;
    ino_t inode = 0;
    bool listening = false;
    int localPort = 0; // 0 for a socket that is not TCP
    int peerPort = 0;
    friend bool operator==(const OpenSocket& a, const OpenSocket& b) {
        return a.fd == b.fd && a.inode == b.inode;
    }
};
using OpenSockets = std::vector<OpenSocket>;
OpenSockets openStreamSockets();

// The connection's socket among those in `after` that are not in `before`. Another thread may
// open sockets meanwhile: the accepted end of a connection to a listener of the process itself is
// never the connection's; of several that remain, the one connected to a listener of the process
// (a relay in the process, whose own way on to the server is a socket too) is. Nothing when no
// socket or more than one remains, so that no socket is ever taken for another.
std::optional<int> theNewSocket(const OpenSockets& before, const OpenSockets& after);

} // namespace rt::data::odbc
