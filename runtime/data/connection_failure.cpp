#include "runtime/data/connection_failure.h"

#include "runtime/core/error.h"
#include "runtime/core/user_turn.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <string>
#include <string_view>

namespace rt::data {

namespace {

// The turn in which the loss of the server was last told on this thread.
thread_local std::uint64_t toldInTurn = 0;
thread_local bool toldAtAll = false;

// The server's and the client's codes of a connection that cannot be made or was lost, or of
// a server that answers but cannot be used.
constexpr std::array<std::string_view, 14> connectionCodes = {
    "1044", // access to the database refused
    "1047", // a cluster's node not ready for use (outside the cluster's primary part)
    "1045", // access refused: user or password
    "1049", // no such database
    "1927", // connection killed
    "2002", // cannot connect through the socket
    "2003", // cannot connect to the host
    "2005", // unknown host
    "2006", // server has gone away
    "2013", // connection lost during a query
    "2026", // SSL connection error
    "2055", // connection lost
    "5013", // network read error
    "5014", // network write error
};

} // namespace

bool connectionFailed() {
    return connectionFailed(rt::errorCode(), rt::fileErrorCode());
}

bool connectionFailed(int errorCode, std::string_view code) {
    if (errorCode != rt::error::FileSystemError) {
        return false;
    }
    // SQLSTATE class 08 is a connection exception; IM the driver manager's (no data source).
    return std::find(connectionCodes.begin(), connectionCodes.end(), code) !=
               connectionCodes.end() ||
           code.starts_with("08") || code.starts_with("IM") || code == "HYT00";
}

bool commitOutcomeUnknown(int errorCode, std::string_view code) {
    return errorCode == rt::error::FileSystemError && code == commitOutcomeUnknownState;
}

bool outcomeUnknown() {
    return commitOutcomeUnknown(rt::errorCode(), rt::fileErrorCode());
}

bool outcomeUnknown(const rt::Failure& failure) {
    return commitOutcomeUnknown(failure.code, failure.driverCode);
}

namespace {

std::atomic<bool> reached{false};

} // namespace

void noteServerReached() {
    reached = true;
}

bool serverReached() {
    return reached;
}

bool connectionFailureTold() {
    return toldAtAll && toldInTurn == rt::userTurn();
}

bool connectionFailureToTell() {
    if (toldAtAll && toldInTurn == rt::userTurn()) {
        return false;
    }
    toldAtAll = true;
    toldInTurn = rt::userTurn();
    return true;
}

} // namespace rt::data
