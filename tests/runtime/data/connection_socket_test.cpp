// Which new socket is a connection's: the comparison of the process's sockets before and after a
// connect, with and without another connect beside it.
#include "runtime/data/odbc/connection_socket.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using rt::data::odbc::OpenSocket;
using rt::data::odbc::OpenSockets;
using rt::data::odbc::theNewSocket;

constexpr int serverPort = 3306;
constexpr int relayPort = 41000;

OpenSocket toServer(int fd, int localPort) {
    return {fd, static_cast<ino_t>(1000 + fd), false, localPort, serverPort};
}
OpenSocket toRelay(int fd, int localPort) {
    return {fd, static_cast<ino_t>(1000 + fd), false, localPort, relayPort};
}
// The relay of the process: its listener, and the end it accepted of a connection to it.
const OpenSocket relayListener{3, 1003, true, relayPort, 0};
OpenSocket acceptedByRelay(int fd, int clientPort) {
    return {fd, static_cast<ino_t>(1000 + fd), false, relayPort, clientPort};
}

struct Case {
    const char* name;
    OpenSockets before;
    OpenSockets after;
    bool overlapped;
    std::optional<int> socket;
    bool ambiguous;
};

TEST(ConnectionSocketTest, TheNewSocketIsTakenOnlyWhenItIsCertainlyTheConnections) {
    const OpenSocket kept = toServer(5, 50005);
    const std::vector<Case> cases = {
        {"one new socket", {kept}, {kept, toServer(7, 50007)}, false, 7, false},
        {"one new socket while another connect ran",
         {kept},
         {kept, toServer(7, 50007)},
         true,
         7,
         false},
        {"a descriptor used again is another socket",
         {toServer(7, 50007)},
         {{7, 2007, false, 50008, serverPort}},
         false,
         7,
         false},
        {"no new socket", {kept}, {kept}, false, std::nullopt, false},
        {"two new, no other connect",
         {kept},
         {kept, toServer(7, 50007), toServer(8, 50008)},
         false,
         std::nullopt,
         false},
        {"two new, another connect beside",
         {kept},
         {kept, toServer(7, 50007), toServer(8, 50008)},
         true,
         std::nullopt,
         true},
        {"through a relay of the process, alone",
         {relayListener},
         {relayListener, toRelay(7, 50007), acceptedByRelay(8, 50007), toServer(9, 50009)},
         false,
         7,
         false},
        {"through a relay of the process, beside another connect",
         {relayListener},
         {relayListener, toRelay(7, 50007), acceptedByRelay(8, 50007), toServer(9, 50009)},
         true,
         std::nullopt,
         true},
        {"two through the relay, beside each other",
         {relayListener},
         {relayListener, toRelay(7, 50007), toRelay(10, 50010), acceptedByRelay(8, 50007),
          acceptedByRelay(11, 50010)},
         true,
         std::nullopt,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = theNewSocket(c.before, c.after, c.overlapped);
        EXPECT_EQ(found.socket, c.socket);
        EXPECT_EQ(found.ambiguous, c.ambiguous);
    }
}

} // namespace
