/*
 * Sets the session variables the history's triggers read: the user and the station after login,
 * and the reason while a batch job runs. Each value goes into a hexadecimal literal. Each
 * statement is sent with the thread's error saved and restored, so the setting never replaces what
 * the caller reads as the last error. HistoryReason keeps a stack of reasons for each thread, so
 * its end restores the enclosing job.
 */
#include "services/history/history_session.h"

#include "runtime/core/error.h"
#include "runtime/data/table.h"

#include <array>
#include <climits>
#include <unistd.h>
#include <utility>

namespace services {

namespace {

constexpr std::string_view userVariable = "vomar_korisnik";
constexpr std::string_view stationVariable = "vomar_stanica";
constexpr std::string_view reasonVariable = "vomar_razlog";

// The text as a literal of the program's code page that no byte of it can end.
std::string hexLiteral(std::string_view text) {
    // Each byte becomes two hex digits, so no byte can end the literal. For example, A' gives
    // _cp1250 X'4127'.
    static constexpr std::string_view digits = "0123456789ABCDEF";
    std::string literal = "_cp1250 X'";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        literal += digits[byte >> 4];
        literal += digits[byte & 0xF];
    }
    return literal + "'";
}

// The reasons of the thread's HistoryReason objects, the innermost last.
thread_local std::vector<std::string> threadReasons;

// Sends `statement` through `through`, leaving the thread's error as it was.
void sendKeepingError(rt::data::TableBase& through, const std::string& statement) {
    // The code, the driver's code and the driver's text are all saved, and all three are restored
    // after the send.
    const int code = rt::errorCode();
    std::string driverCode = rt::fileErrorCode();
    std::string driverText = rt::fileError();
    through.sql(statement);
    rt::setError(code, std::move(driverCode), std::move(driverText));
}

} // namespace

std::string sessionVariableStatement(std::string_view name, std::optional<std::string_view> value) {
    return "SET @" + std::string(name) + " = " + (value ? hexLiteral(*value) : "NULL");
}

std::string stationName() {
    std::array<char, HOST_NAME_MAX + 1> name{};
    // Passes one byte less than the zeroed array holds, so the name stays terminated even when it
    // fills the buffer. A failure gives an empty name.
    if (gethostname(name.data(), name.size() - 1) != 0) {
        return {};
    }
    return name.data();
}

void startHistorySession(rt::data::TableBase& through, std::string_view user) {
    const std::vector<std::string> statements{
        sessionVariableStatement(userVariable, user),
        sessionVariableStatement(stationVariable, stationName())};
    // Registered before sending, so a session made anew takes the setting even when this send
    // fails.
    rt::data::setSessionStatements(statements);
    for (const std::string& statement : statements) {
        sendKeepingError(through, statement);
    }
}

HistoryReason::HistoryReason(rt::data::TableBase& through, std::string_view job)
    : through_(through), newSessions_(sessionVariableStatement(reasonVariable, job)) {
    // Pushed before the send, so a nested reason's end finds this one at the back of the stack.
    threadReasons.emplace_back(job);
    sendKeepingError(through_, sessionVariableStatement(reasonVariable, job));
}

HistoryReason::~HistoryReason() {
    threadReasons.pop_back();
    // With an outer A and an inner B, the end of B leaves A at the back, so @vomar_razlog is set
    // to A again. When the stack is empty, it is set to NULL.
    const std::optional<std::string_view> enclosing =
        threadReasons.empty() ? std::nullopt
                              : std::optional<std::string_view>(threadReasons.back());
    sendKeepingError(through_, sessionVariableStatement(reasonVariable, enclosing));
}

} // namespace services
