#include "runtime/data/failure_kind.h"

#include <array>
#include <cstdlib>
#include <string>
#include <utility>

namespace rt::data {

namespace {

// The server's and the client library's numbers, each of one kind.
constexpr std::array<std::pair<long, FailureKind>, 23> numbered = {{
    {1040, FailureKind::Busy},               // too many connections
    {1203, FailureKind::Busy},               // the users' connections all in use
    {1226, FailureKind::Busy},               // one user's limit of connections reached
    {1044, FailureKind::Refused},            // access to the database refused
    {1045, FailureKind::Refused},            // access refused: user or password
    {1049, FailureKind::Refused},            // no such database
    {1047, FailureKind::NotReady},           // a cluster's node outside its primary part
    {1213, FailureKind::Deadlock},           // deadlock
    {1205, FailureKind::LockWait},           // lock wait timeout
    {1243, FailureKind::StatementForgotten}, // unknown prepared statement
    {1062, FailureKind::DuplicateKey},       // duplicate entry
    {1586, FailureKind::DuplicateKey},       // duplicate entry, with the key's name
    {1146, FailureKind::MissingTable},       // no such table
    {1927, FailureKind::LostReply},          // connection killed
    {2006, FailureKind::LostReply},          // server has gone away
    {2013, FailureKind::LostReply},          // lost connection during a query
    {2055, FailureKind::LostReply},          // lost connection (system error)
    {5013, FailureKind::LostReply},          // network read error
    {5014, FailureKind::LostReply},          // network write error
    {2002, FailureKind::LostServer},         // cannot connect through the socket
    {2003, FailureKind::LostServer},         // cannot connect to the host
    {2005, FailureKind::LostServer},         // unknown host
    {2026, FailureKind::LostServer},         // SSL connection error
}};

FailureKind classifyState(std::string_view state) {
    if (state == "08001") {
        return FailureKind::LostServer; // the client could not make the connection
    }
    if (state == "08004") {
        return FailureKind::Refused; // the server rejected the connection
    }
    if (state.starts_with("08")) {
        return FailureKind::LostReply; // a connection exception: the connection went
    }
    if (state.starts_with("IM")) {
        return FailureKind::LostServer; // the driver manager's: no such data source
    }
    if (state == "HYT00" || state == "HYT01") {
        return FailureKind::TimedOut;
    }
    return state.empty() ? FailureKind::None : FailureKind::Other;
}

using Row = std::array<Response, 3>; // outside, inside, at the commit

Row rowOf(FailureKind kind) {
    using enum Response;
    switch (kind) {
    case FailureKind::LostServer:
        return {Fail, TransactionLost, AskCommitOutcome};
    case FailureKind::LostReply:
        return {MakeAnew, TransactionLost, AskCommitOutcome};
    case FailureKind::Busy:
        return {FailServerAlive, FailServerAlive, FailServerAlive};
    case FailureKind::Deadlock:
        return {RunAgain, TransactionEndedOnNode, TransactionEndedOnNode};
    case FailureKind::LockWait:
        return {RunAgain, TransactionEnded, Fail};
    case FailureKind::StatementForgotten:
        return {PrepareAgain, TransactionEndedUnseen, Fail};
    case FailureKind::None:
    case FailureKind::Refused:
    case FailureKind::NotReady:
    case FailureKind::DuplicateKey:
    case FailureKind::MissingTable:
    case FailureKind::TimedOut:
    case FailureKind::Other:
        break;
    }
    return {Fail, Fail, Fail};
}

} // namespace

FailureKind classify(std::string_view sqlState, long nativeCode) {
    for (const auto& [number, kind] : numbered) {
        if (number == nativeCode) {
            return kind;
        }
    }
    return classifyState(sqlState);
}

FailureKind classifyCode(std::string_view driverCode) {
    // A SQLSTATE has five characters, digits only for some ("08007", "40001"); the server's and
    // the client library's numbers have fewer.
    const std::string code(driverCode);
    char* end = nullptr;
    const long number = std::strtol(code.c_str(), &end, 10);
    if (code.size() < 5 && !code.empty() && end != nullptr && *end == '\0' && number != 0) {
        return classify({}, number);
    }
    return classifyState(driverCode);
}

Response responseTo(FailureKind kind, FailedAt where) {
    return rowOf(kind)[static_cast<std::size_t>(where)];
}

bool endsTransaction(FailureKind kind) {
    switch (responseTo(kind, FailedAt::Inside)) {
    case Response::TransactionEnded:
    case Response::TransactionEndedOnNode:
    case Response::TransactionEndedUnseen:
        return true;
    default:
        return false;
    }
}

bool connectionGone(FailureKind kind) {
    return kind == FailureKind::LostServer || kind == FailureKind::LostReply;
}

} // namespace rt::data
