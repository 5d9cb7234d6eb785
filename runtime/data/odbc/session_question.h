// Asking the server, on a connection made for the question, what one of its sessions does.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace rt::data::odbc {

enum class SessionActivity : std::uint8_t {
    Running,     // the session runs a command (or is being killed)
    IdleJustNow, // the session has no command, since less than idleLongEnough
    Idle,        // the session has had no command for idleLongEnough or longer
    Unknown,     // the server does not know the session
    Busy,        // the server answered the connect that it takes no more connections now
    NoAnswer,    // the server could not be reached or did not answer in time
};

// Seconds of a session without a command after which a reply to it that has not come is lost.
inline constexpr std::int64_t idleLongEnough = 2;

// Connects with `connectionString`, giving the connection and the answer `patience` each, and
// asks information_schema.PROCESSLIST about the session `sessionId`; with sessionId 0, only
// whether the server answers (Unknown when it does). A server that refuses the connect because
// its connections (or the user's) are all in use is alive and at work: Busy, never NoAnswer.
SessionActivity askAboutSession(const std::string& connectionString, std::int64_t sessionId,
                                std::chrono::seconds patience);

// The same about several sessions of one server at once, on one connection: the activity of
// each of `sessionIds`, in their order. When the server could not be asked (Busy, NoAnswer)
// that one answer stands for every session.
std::vector<SessionActivity> askAboutSessions(const std::string& connectionString,
                                              const std::vector<std::int64_t>& sessionIds,
                                              std::chrono::seconds patience);

// The questions asked so far in the whole process (each one a connection made for it).
std::uint64_t sessionQuestionsAsked();

} // namespace rt::data::odbc
