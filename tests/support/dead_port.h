#pragma once

// A loopback port that the test holds bound and never listens on: a connection to it is
// refused at once, as by a server that is down, and no other program can take the port
// while the test holds it.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

class DeadPort {
public:
    DeadPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (socket_ >= 0 && ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port_ = ntohs(address.sin_port);
        }
    }
    ~DeadPort() {
        if (socket_ >= 0) {
            ::close(socket_);
        }
    }
    DeadPort(const DeadPort&) = delete;
    DeadPort& operator=(const DeadPort&) = delete;

    // 0 when no port could be bound.
    int port() const { return port_; }

private:
    int socket_;
    int port_ = 0;
};

} // namespace testsupport
