#pragma once

// A TCP relay on 127.0.0.1 between the program and its database server, which a test cuts
// and restores. Cut, it drops every connection that runs through it and closes each new one
// as soon as it comes, as a server that has stopped or a network that has gone would leave
// them; stopped, it drops them too and its port refuses new ones, as the port of a server
// whose process has ended; restored, new connections pass again. Frozen, it passes nothing either
// way and closes nothing, as a network that stops answering leaves both ends waiting. Armed to drop
// a reply, it lets a request that holds given bytes reach the server, throws the server's reply
// away and drops that connection, as a network that fails in between. Armed to freeze after a
// request, it lets the request reach the server and then freezes that one connection, as the
// network of one station that stops answering (or, armed so, freezes the whole relay). Every call
// returns once the relay has done what it asks, so a test goes on at once, without waiting for time
// to pass. Holding, it takes new connections and passes them on to the server only when the test
// lets them go, as a server that takes a connection and does not greet it.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class TcpProxy {
public:
    // Listens on a free port of 127.0.0.1 and relays each connection to the server at
    // 127.0.0.1:`serverPort`. listening() tells whether it could.
    explicit TcpProxy(int serverPort);
    ~TcpProxy();
    TcpProxy(const TcpProxy&) = delete;
    TcpProxy& operator=(const TcpProxy&) = delete;

    bool listening() const { return listening_; }
    int port() const { return port_; }

    // Drops every connection through the relay and refuses new ones until restore().
    void cut();
    // Drops every connection through the relay and stops listening, so that new ones are
    // refused, until restore() listens on the same port again.
    void stop();
    // Lets new connections through again (and what a freeze held back).
    void restore();
    // Passes nothing and closes nothing until restore().
    void freeze();
    // Drops every connection through the relay now, as a network that fails in between
    // while a statement runs; new connections pass.
    void dropConnections();
    // The next request from the program that holds `marker` reaches the server; its reply is
    // thrown away and its connection dropped. New connections pass meanwhile.
    void dropReplyTo(std::string marker);
    // The same, and once the reply is thrown away the relay is cut as cut() does, as a network
    // that fails between a request and its reply and stays away: the program cannot ask the
    // server what became of the request until restore().
    void dropReplyToAndCut(std::string marker);
    // The same, and once the reply is thrown away the relay stops as stop() does: a server of a
    // list that goes away between a request and its reply, so that the program goes on on the
    // next server of its list.
    void dropReplyToAndStop(std::string marker);
    // The same for the request that follows, on the same connection, the next one that holds
    // `marker`: the run of a statement after its preparation, which alone holds the text.
    void dropReplyAfterAndCut(std::string marker);
    // Whether an armed drop has happened.
    bool replyDropped();
    // The next request from the program that holds `marker` reaches the server; then its
    // connection passes nothing either way and closes nothing until restore(), whatever either
    // end does. New connections pass meanwhile.
    void freezeAfter(std::string marker);
    // The same for every request that holds `marker`, each on its connection, until restore():
    // a network that takes each new connection away at the same step.
    void freezeEachAfter(std::string marker);
    // Whether an armed freeze has happened.
    bool connectionFrozen();
    // The connections an armed freeze has frozen so far (each one a request held).
    std::uint64_t connectionsFrozen();
    // The next request from the program that holds `marker` reaches the server; then the whole
    // relay freezes as freeze() does, as the network of a station that stops answering while
    // the station tries to reach the server again.
    void freezeAllAfter(std::string marker);

    // Takes new connections and holds them, not passed on to the server (so the program waits
    // for the server's first packet), until releaseHeld().
    void holdNew();
    // Returns once `count` connections are held, or false when the bound passed first (only a
    // program that never came is waited for that long).
    bool awaitHeld(std::uint64_t count, std::chrono::seconds bound);
    // Passes the held connections on to the server, and new ones again.
    void releaseHeld();

    // The connections relayed to the server so far.
    std::uint64_t connectionsRelayed();
    // The connections the program tried to make through the relay, refused ones included.
    std::uint64_t connectionsTried();

private:
    enum class Mode : std::uint8_t { Passing, Cut, Frozen, Stopped };
    // What happens to the connection whose request holds the armed marker.
    enum class Fault : std::uint8_t {
        DropReply,
        DropReplyAndCut,
        DropReplyAndStop,
        DropNextReplyAndCut,
        Freeze,
        FreezeEach,
        FreezeAll
    };
    void arm(std::string marker, Fault fault);
    void setMode(Mode mode);
    void order(const std::function<void()>& change);
    void relay();

    // Listens on port_ again after a stop; false when the port is taken meanwhile.
    bool listenAgain();

    int serverPort_;
    int listener_ = -1; // -1 while stopped; the relay's thread alone changes it once it runs
    std::atomic<bool> listening_ = false;
    int port_ = 0;
    int wake_ = -1; // an eventfd that tells the relay's thread to look at its orders

    std::mutex mutex_;
    std::condition_variable done_;
    Mode mode_ = Mode::Passing; // what the test asked for
    bool dropNow_ = false;      // the connections through the relay to drop at once
    std::string marker_;        // armed: the request whose connection meets `fault_`
    Fault fault_ = Fault::DropReply;
    bool dropped_ = false;
    bool frozen_ = false;
    std::uint64_t frozenCount_ = 0;
    std::uint64_t asked_ = 0;      // orders given
    std::uint64_t carriedOut_ = 0; // orders the relay has carried out
    std::uint64_t relayed_ = 0;
    std::uint64_t tried_ = 0;
    bool holding_ = false;   // new connections are held
    std::uint64_t held_ = 0; // connections held so far
    std::condition_variable heldMore_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace testsupport
