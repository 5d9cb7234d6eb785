#include "runtime/data/connection_failure.h"

#include "runtime/core/error.h"
#include "runtime/core/user_turn.h"
#include "runtime/data/failure_kind.h"

#include <atomic>
#include <string>
#include <string_view>

namespace rt::data {

namespace {

// The turn in which the loss of the server was last told on this thread.
thread_local std::uint64_t toldInTurn = 0;
thread_local bool toldAtAll = false;

} // namespace

bool connectionFailed() {
    return connectionFailed(rt::errorCode(), rt::fileErrorCode());
}

bool connectionFailed(int errorCode, std::string_view code) {
    if (errorCode != rt::error::FileSystemError) {
        return false;
    }
    // No connection, a lost one, or a server that answers but cannot be used now.
    switch (classifyCode(code)) {
    case FailureKind::LostServer:
    case FailureKind::LostReply:
    case FailureKind::Busy:
    case FailureKind::Refused:
    case FailureKind::NotReady:
    case FailureKind::TimedOut:
        return true;
    default:
        return false;
    }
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
