// The connects the process has in flight at once. A connect finds its socket by comparing the
// process's open sockets before and after it (connection_socket.h), which tells its own socket
// for certain only while no other connect opens one. So connects do not wait for each other's
// network: each is counted while it runs and tells afterwards whether another ran beside it,
// and only a connect that must be certain of its socket, after one beside another could not
// tell it, runs alone.
#pragma once

#include <cstdint>

namespace rt::data::odbc {

class ConnectInFlight {
public:
    enum class Kind : std::uint8_t {
        Beside,   // runs beside any other; waits only while a connect runs alone
        Alone,    // waits until none runs, and holds new ones back while it runs
        Question, // the session watch's question: runs beside any other, even one alone
    };
    explicit ConnectInFlight(Kind kind);
    ~ConnectInFlight();
    ConnectInFlight(const ConnectInFlight&) = delete;
    ConnectInFlight& operator=(const ConnectInFlight&) = delete;

    // Whether another connect was in flight at some moment between this one's start and now.
    bool overlapped() const;

private:
    Kind kind_;
    std::uint64_t startedAs_ = 0; // the count of connects started, this one included
    bool othersAtStart_ = false;
};

// The connects made alone so far in the whole process (each one made again after a connect beside
// another could not tell its socket).
std::uint64_t connectsMadeAlone();

} // namespace rt::data::odbc
