#include "tests/support/tcp_proxy.h"

#include <arpa/inet.h>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <list>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

namespace {

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Small packets go on at once, as between the program and its server, not after the other
// side's delayed acknowledgement.
void sendAtOnce(int fd) {
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// A connection to the server, made before the relay takes it on (on the loopback it is made
// or refused at once); -1 when it cannot be made.
int connectToServer(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    const sockaddr_in address = loopback(port);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    sendAtOnce(fd);
    return fd;
}

// One direction of a relayed connection: what was read from `from` and not yet written to
// `to`, and whether `from` has ended.
struct Flow {
    std::string pending;
    bool ended = false;
};

struct Link {
    int client = -1;
    int server = -1;
    Flow up;   // client to server
    Flow down; // server to client
    bool broken = false;
    bool dropsReply = false;     // its request held the marker: the server's next reply goes
    bool cutsAfterReply = false; // and with it every connection, new ones refused
    bool dropsNextReply = false; // its request held the marker: the next request's reply goes
    bool frozen = false;         // its request held the marker: nothing passes until a restore

    ~Link() {
        ::close(client);
        ::close(server);
    }
    Link() = default;
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // Done when a side failed, or a side ended and what it sent has been passed on.
    bool done() const {
        return broken || (up.ended && up.pending.empty()) || (down.ended && down.pending.empty());
    }
};

// Reads what `fd` has into the flow; marks its end or a failure.
void readInto(int fd, Flow& flow, bool& broken) {
    std::array<char, 65536> buffer{};
    const auto count = ::recv(fd, buffer.data(), buffer.size(), 0);
    if (count > 0) {
        flow.pending.append(buffer.data(), static_cast<std::size_t>(count));
    } else if (count == 0) {
        flow.ended = true;
    } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        broken = true;
    }
}

// Writes what the flow holds to `fd`, as much as it takes.
void writeFrom(Flow& flow, int fd, bool& broken) {
    const auto count = ::send(fd, flow.pending.data(), flow.pending.size(), MSG_NOSIGNAL);
    if (count > 0) {
        flow.pending.erase(0, static_cast<std::size_t>(count));
    } else if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        broken = true;
    }
}

short eventsFor(const Flow& reading, const Flow& writing) {
    short events = 0;
    // Nothing more is read from a side while what it sent still waits: the other side sets
    // the pace.
    if (!reading.ended && reading.pending.empty()) {
        events |= POLLIN;
    }
    if (!writing.pending.empty()) {
        events |= POLLOUT;
    }
    return events;
}

// Relays the program's connection `client` to the server; false (the connection closed, as by a
// server that is not there) when the server cannot be reached.
bool relayTo(std::list<Link>& links, int client, int serverPort) {
    const int server = connectToServer(serverPort);
    if (server < 0) {
        ::close(client);
        return false;
    }
    sendAtOnce(client);
    Link& link = links.emplace_back();
    link.client = client;
    link.server = server;
    return true;
}

// Relays each of the held connections; answers how many reached the server.
std::uint64_t relayEach(std::list<Link>& links, std::vector<int>& held, int serverPort) {
    std::uint64_t relayed = 0;
    for (const int client : held) {
        relayed += static_cast<std::uint64_t>(relayTo(links, client, serverPort));
    }
    held.clear();
    return relayed;
}

void thaw(std::list<Link>& links) {
    for (Link& link : links) {
        link.frozen = false;
    }
}

void closeEach(std::vector<int>& connections) {
    for (const int fd : connections) {
        ::close(fd);
    }
    connections.clear();
}

} // namespace

TcpProxy::TcpProxy(int serverPort) : serverPort_(serverPort) {
    wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0 || wake_ < 0) {
        return;
    }
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    // The connections it takes carry the option too, so that after a stop() the port can be
    // listened on again while they are still closing.
    const int on = 1;
    if (::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 64) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return;
    }
    listener_ = fd;
    listening_ = true;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { relay(); });
}

TcpProxy::~TcpProxy() {
    if (thread_.joinable()) {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        const std::uint64_t one = 1;
        static_cast<void>(::write(wake_, &one, sizeof one));
        thread_.join();
    }
    if (listener_ >= 0) {
        ::close(listener_);
    }
    if (wake_ >= 0) {
        ::close(wake_);
    }
}

void TcpProxy::cut() {
    setMode(Mode::Cut);
}

void TcpProxy::stop() {
    setMode(Mode::Stopped);
}

bool TcpProxy::listenAgain() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const int on = 1;
    const sockaddr_in address = loopback(port_);
    // The connections that the relay closed keep the port in TIME_WAIT for a while.
    if (fd < 0 || ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 64) != 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        return false;
    }
    listener_ = fd;
    return true;
}

void TcpProxy::restore() {
    order([&] {
        mode_ = Mode::Passing;
        if (fault_ == Fault::FreezeEach) {
            marker_.clear(); // armed until now
        }
    });
}

void TcpProxy::freeze() {
    setMode(Mode::Frozen);
}

void TcpProxy::dropConnections() {
    order([&] { dropNow_ = true; });
}

void TcpProxy::dropReplyTo(std::string marker) {
    arm(std::move(marker), Fault::DropReply);
}

void TcpProxy::dropReplyToAndCut(std::string marker) {
    arm(std::move(marker), Fault::DropReplyAndCut);
}

void TcpProxy::dropReplyToAndStop(std::string marker) {
    arm(std::move(marker), Fault::DropReplyAndStop);
}

void TcpProxy::dropReplyAfterAndCut(std::string marker) {
    arm(std::move(marker), Fault::DropNextReplyAndCut);
}

bool TcpProxy::replyDropped() {
    const std::lock_guard lock(mutex_);
    return dropped_;
}

void TcpProxy::freezeAfter(std::string marker) {
    arm(std::move(marker), Fault::Freeze);
}

void TcpProxy::freezeEachAfter(std::string marker) {
    arm(std::move(marker), Fault::FreezeEach);
}

void TcpProxy::freezeAllAfter(std::string marker) {
    arm(std::move(marker), Fault::FreezeAll);
}

bool TcpProxy::connectionFrozen() {
    const std::lock_guard lock(mutex_);
    return frozen_;
}

std::uint64_t TcpProxy::connectionsFrozen() {
    const std::lock_guard lock(mutex_);
    return frozenCount_;
}

void TcpProxy::arm(std::string marker, Fault fault) {
    order([&] {
        marker_ = std::move(marker);
        fault_ = fault;
        dropped_ = false;
        frozen_ = false;
    });
}

void TcpProxy::holdNew() {
    order([&] { holding_ = true; });
}

bool TcpProxy::awaitHeld(std::uint64_t count, std::chrono::seconds bound) {
    std::unique_lock lock(mutex_);
    return heldMore_.wait_for(lock, bound, [&] { return held_ >= count; });
}

void TcpProxy::releaseHeld() {
    order([&] { holding_ = false; });
}

std::uint64_t TcpProxy::connectionsRelayed() {
    const std::lock_guard lock(mutex_);
    return relayed_;
}

std::uint64_t TcpProxy::connectionsTried() {
    const std::lock_guard lock(mutex_);
    return tried_;
}

void TcpProxy::setMode(Mode mode) {
    order([&] { mode_ = mode; });
}

void TcpProxy::order(const std::function<void()>& change) {
    std::unique_lock lock(mutex_);
    change();
    const std::uint64_t order = ++asked_;
    const std::uint64_t one = 1;
    static_cast<void>(::write(wake_, &one, sizeof one));
    done_.wait(lock, [&] { return carriedOut_ >= order || !thread_.joinable(); });
}

void TcpProxy::relay() {
    std::list<Link> links;
    std::vector<int> held; // connections taken and not yet passed on
    Mode mode = Mode::Passing;
    std::string marker;
    Fault fault = Fault::DropReply;
    std::vector<pollfd> polled;
    for (;;) {
        // Frozen, nothing but the test's orders is looked at: new connections wait unanswered.
        const bool frozen = mode == Mode::Frozen;
        polled.clear();
        polled.push_back({wake_, POLLIN, 0});
        polled.push_back({listener_, static_cast<short>(frozen ? 0 : POLLIN), 0});
        for (const Link& link : links) {
            // A frozen connection only passes on the request that froze it.
            const bool still = frozen || link.frozen;
            const short toServer = link.frozen && !link.up.pending.empty() ? POLLOUT : 0;
            polled.push_back(
                {link.client, static_cast<short>(still ? 0 : eventsFor(link.up, link.down)), 0});
            polled.push_back({link.server,
                              static_cast<short>(still ? toServer : eventsFor(link.down, link.up)),
                              0});
        }
        if (::poll(polled.data(), polled.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        // The test's orders come first, so that no connection accepted after a cut passes.
        if ((polled[0].revents & POLLIN) != 0) {
            std::uint64_t count = 0;
            static_cast<void>(::read(wake_, &count, sizeof count));
            const std::lock_guard lock(mutex_);
            if (stopping_) {
                break;
            }
            mode = mode_;
            marker = marker_;
            fault = fault_;
            if (mode == Mode::Cut || mode == Mode::Stopped || dropNow_) {
                links.clear();
                closeEach(held);
                dropNow_ = false;
            }
            if (!holding_) {
                relayed_ += relayEach(links, held, serverPort_);
            }
            if (mode == Mode::Stopped && listener_ >= 0) {
                ::close(listener_);
                listener_ = -1;
                listening_ = false;
            } else if (mode != Mode::Stopped && listener_ < 0) {
                listening_ = listenAgain();
            }
            if (mode == Mode::Passing) {
                thaw(links);
            }
            carriedOut_ = asked_;
            done_.notify_all();
            continue; // the polled entries no longer match the links
        }
        std::size_t entry = 2;
        for (auto it = links.begin(); it != links.end(); entry += 2) {
            Link& link = *it;
            const short clientEvents = polled[entry].revents;
            const short serverEvents = polled[entry + 1].revents;
            if (link.frozen) {
                // Whatever either end does, as a network that no longer carries anything.
                if ((serverEvents & POLLOUT) != 0) {
                    writeFrom(link.up, link.server, link.broken);
                }
                ++it;
                continue;
            }
            if ((clientEvents & POLLIN) != 0) {
                const std::size_t before = link.up.pending.size();
                readInto(link.client, link.up, link.broken);
                if (link.dropsNextReply && link.up.pending.size() > before) {
                    // The request after the marked one: its reply goes.
                    link.dropsNextReply = false;
                    link.dropsReply = true;
                    link.cutsAfterReply = true;
                } else if (!marker.empty() && link.up.pending.find(marker) != std::string::npos) {
                    const bool next = fault == Fault::DropNextReplyAndCut;
                    const bool drops = fault == Fault::DropReply ||
                                       fault == Fault::DropReplyAndCut ||
                                       fault == Fault::DropReplyAndStop;
                    if (next) {
                        link.dropsNextReply = true;
                    } else {
                        (drops ? link.dropsReply : link.frozen) = true;
                    }
                    link.cutsAfterReply =
                        fault == Fault::DropReplyAndCut || fault == Fault::DropReplyAndStop;
                    const std::lock_guard lock(mutex_);
                    if (fault != Fault::FreezeEach) {
                        marker.clear();
                        marker_.clear();
                    }
                    const bool freezes = !(drops || next);
                    frozen_ = frozen_ || freezes;
                    frozenCount_ += static_cast<std::uint64_t>(freezes);
                    if (fault == Fault::FreezeAll) {
                        // From the next turn on nothing passes and new connections wait.
                        mode = mode_ = Mode::Frozen;
                    }
                }
            }
            if (link.frozen) {
                writeFrom(link.up, link.server, link.broken);
                ++it;
                continue;
            }
            if ((serverEvents & POLLIN) != 0) {
                readInto(link.server, link.down, link.broken);
                if (link.dropsReply && !link.down.pending.empty()) {
                    // The request reached the server; its reply goes, and the connection.
                    // Told before the connection closes, which the program sees at once.
                    const bool cutsAll = link.cutsAfterReply;
                    {
                        const std::lock_guard lock(mutex_);
                        dropped_ = true;
                        if (cutsAll) {
                            mode = mode_ =
                                fault == Fault::DropReplyAndStop ? Mode::Stopped : Mode::Cut;
                        }
                    }
                    if (mode == Mode::Stopped && listener_ >= 0) {
                        // Closed before the program sees its connection go, so that it finds
                        // the port refusing when it connects again.
                        ::close(listener_);
                        listener_ = -1;
                        listening_ = false;
                    }
                    if (cutsAll) {
                        links.clear(); // every connection at once, as a cut() does
                        break;
                    }
                    it = links.erase(it);
                    continue;
                }
            }
            if ((clientEvents & (POLLERR | POLLHUP)) != 0 && (clientEvents & POLLIN) == 0) {
                link.up.ended = true;
            }
            if ((serverEvents & (POLLERR | POLLHUP)) != 0 && (serverEvents & POLLIN) == 0) {
                link.down.ended = true;
            }
            if (!link.up.pending.empty()) {
                writeFrom(link.up, link.server, link.broken);
            }
            if (!link.down.pending.empty()) {
                writeFrom(link.down, link.client, link.broken);
            }
            it = link.done() ? links.erase(it) : std::next(it);
        }
        if ((polled[1].revents & POLLIN) != 0) {
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (client < 0) {
                continue;
            }
            const std::lock_guard lock(mutex_);
            ++tried_;
            if (mode != Mode::Passing) {
                ::close(client); // as a server that is not there
            } else if (holding_) {
                held.push_back(client);
                ++held_;
                heldMore_.notify_all();
            } else {
                relayed_ += static_cast<std::uint64_t>(relayTo(links, client, serverPort_));
            }
        }
    }
    links.clear();
    closeEach(held);
    const std::lock_guard lock(mutex_);
    carriedOut_ = asked_;
    done_.notify_all();
}

} // namespace testsupport
