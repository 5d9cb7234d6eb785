// The watch over the program's sessions while they wait for the server. A statement the server
// still works on (building a key, sorting before its first row, waiting for a lock) sends
// nothing for as long as it takes, so silence on a connection says nothing by itself: once a
// wait has lasted the reply timeout less the login timeout (half the reply timeout at least),
// the watch asks the server, on a connection of its own given the login timeout, what the
// waiting session is doing. While the server says the session runs a command, or refuses the
// question's connect because its connections are all in use (alive and busy), the wait goes on,
// however long, and is asked about again as often. When the server does not answer, no longer knows
// the session, or says the session has finished and sits idle while the program still waits for its
// reply, the watch shuts the session's socket down, and the waiting call fails as a lost
// connection.
#pragma once

#include "runtime/data/odbc/connection_timeouts.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>

namespace rt::data::odbc {

class WatchedSession {
public:
    // The session on the socket `socket` (a descriptor of the connection's own), made with
    // `connectionString`; the watch asks about it after questionDelay() of waiting and gives
    // its own question `timeouts.login` to be answered.
    WatchedSession(int socket, std::string connectionString, const ConnectionTimeouts& timeouts);
    WatchedSession(const WatchedSession&) = delete;
    WatchedSession& operator=(const WatchedSession&) = delete;

    // The server's number of the session (CONNECTION_ID()); until it is known, a wait longer
    // than the reply timeout on a server that answers is taken as lost.
    void setSessionId(std::int64_t id);

    // The socket the watch shuts down when it cuts a wait.
    int socket() const { return socket_; }

private:
    friend class ServerWait;
    friend class SessionWatch;
    using Clock = std::chrono::steady_clock;

    // How long a wait lasts before the server is asked about it, and between two questions.
    Clock::duration questionDelay() const;

    void beginWait();
    void endWait();
    // Shuts the socket down when the wait `wait` still goes on.
    void cut(std::uint64_t wait);

    const int socket_;
    const dev_t device_;
    const ino_t inode_;
    const std::string connectionString_;
    const ConnectionTimeouts timeouts_;
    std::mutex mutex_;
    std::int64_t sessionId_ = 0;
    int depth_ = 0;          // calls waiting, nested
    std::uint64_t wait_ = 0; // counts the waits
    Clock::time_point since_;
    Clock::time_point nextQuestion_;
};

// Marks a call that waits for the server on the session, for the time of its scope. Without a
// session (a connection whose replies have a timeout of their own) it does nothing.
class ServerWait {
public:
    explicit ServerWait(std::shared_ptr<WatchedSession> session);
    ~ServerWait();

    // Runs `call` marked as a call that waits for the server, and answers what it answers.
    template <typename Call>
    static auto around(std::shared_ptr<WatchedSession> session, Call&& call) {
        const ServerWait waiting(std::move(session));
        return call();
    }
    ServerWait(const ServerWait&) = delete;
    ServerWait& operator=(const ServerWait&) = delete;

private:
    std::shared_ptr<WatchedSession> session_;
};

// The questions about waiting sessions the watch has asked and acted on (a wait asked about
// again, or cut), in the whole process.
std::uint64_t watchQuestionsSettled();

// While one lives, the watch asks no server anything: the waits it would ask about wait on, and
// are asked about once the last is gone. A test holds it until every wait it needs has begun.
class SessionQuestionsHeld {
public:
    SessionQuestionsHeld();
    ~SessionQuestionsHeld();
    SessionQuestionsHeld(const SessionQuestionsHeld&) = delete;
    SessionQuestionsHeld& operator=(const SessionQuestionsHeld&) = delete;
};

// Puts the session under the watch (whose thread starts with the first session).
std::shared_ptr<WatchedSession> watchSession(int socket, std::string connectionString,
                                             const ConnectionTimeouts& timeouts);

} // namespace rt::data::odbc
