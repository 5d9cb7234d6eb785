// Finding the socket that the driver opened for a connection: the process's open sockets are
// listed before and after the connection is made, and the one that is new is the connection's.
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

// What the comparison of the sockets before and after a connect found.
struct NewSocket {
    std::optional<int> socket; // the connection's, when it can be told for certain
    // Several sockets are new and another connect ran meanwhile, which may have opened any of
    // them: a connect that runs alone would tell its own.
    bool ambiguous = false;
};

// The connection's socket among those in `after` that are not in `before`; `overlapped` says
// whether another connect of the process ran meanwhile. The connection's own socket is always
// among the new ones, so one new socket alone is it. The accepted end of a connection to a
// listener of the process itself is never the connection's. Of several new sockets, when no other
// connect ran, the one connected to a listener of the process (a relay in the process, whose own
// way on to the server is a socket too) is the connection's; when another ran, any of them may be
// its socket, and none is taken. No socket is ever taken for another.
NewSocket theNewSocket(const OpenSockets& before, const OpenSockets& after, bool overlapped);

} // namespace rt::data::odbc
