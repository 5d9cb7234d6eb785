#include "runtime/data/odbc/session_question.h"

#include "runtime/data/failure_kind.h"
#include "runtime/data/odbc/connects_in_flight.h"
#include "runtime/data/odbc/diagnostics.h"
#include "runtime/data/odbc/environment.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <string_view>

namespace rt::data::odbc {

namespace {

bool succeeded(SQLRETURN r) {
    return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO;
}

// A connection of the question's own, given up with its handle.
class QuestionConnection {
public:
    QuestionConnection(const std::string& connectionString, std::chrono::seconds patience)
        : env_(Environment::shared()) {
        const std::string seconds = std::to_string(patience.count());
        const std::string attributes = connectionString + ";CONN_TIMEOUT=" + seconds +
                                       ";READ_TIMEOUT=" + seconds + ";WRITE_TIMEOUT=" + seconds;
        // Counted among the connects, whose sockets it would otherwise be taken for, but
        // never held back by one: the watch's question does not wait for another's network.
        const ConnectInFlight connecting(ConnectInFlight::Kind::Question);
        if (!succeeded(SQLAllocHandle(SQL_HANDLE_DBC, env_->handle(), &dbc_))) {
            dbc_ = SQL_NULL_HDBC;
            return;
        }
        SQLSetConnectAttr(dbc_, SQL_ATTR_LOGIN_TIMEOUT,
                          reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(patience.count())), 0);
        SQLCHAR out[1024];
        SQLSMALLINT outLength = 0;
        connected_ = succeeded(SQLDriverConnect(
            dbc_, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(attributes.c_str())),
            static_cast<SQLSMALLINT>(attributes.size()), out, sizeof out, &outLength,
            SQL_DRIVER_NOPROMPT));
        if (!connected_) {
            const Diagnostic refusal = diagnose(SQL_HANDLE_DBC, dbc_);
            busy_ = classify(refusal.state, refusal.nativeCode) == FailureKind::Busy;
        }
    }
    ~QuestionConnection() {
        if (dbc_ == SQL_NULL_HDBC) {
            return;
        }
        if (connected_) {
            SQLDisconnect(dbc_);
        }
        SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    }
    QuestionConnection(const QuestionConnection&) = delete;
    QuestionConnection& operator=(const QuestionConnection&) = delete;

    bool connected() const { return connected_; }
    // The server refused the connect because its connections are all in use.
    bool busy() const { return busy_; }
    SQLHDBC handle() const { return dbc_; }

private:
    std::shared_ptr<Environment> env_;
    SQLHDBC dbc_ = SQL_NULL_HDBC;
    bool connected_ = false;
    bool busy_ = false;
};

} // namespace

namespace {

std::atomic<std::uint64_t> asked{0};

SessionActivity activityOf(std::string_view command, const char* seconds) {
    if (command != "Sleep") {
        return SessionActivity::Running;
    }
    return std::atoll(seconds) >= idleLongEnough ? SessionActivity::Idle
                                                 : SessionActivity::IdleJustNow;
}

std::string processListQuery(const std::vector<std::int64_t>& sessionIds) {
    std::string ids;
    for (const std::int64_t id : sessionIds) {
        ids += (ids.empty() ? "" : ",") + std::to_string(id);
    }
    return "SELECT ID, COMMAND, TIME FROM information_schema.PROCESSLIST WHERE ID IN (" + ids + ")";
}

// Reads the rows of the process list into the activity of each session asked about; a
// session without a row is Unknown. False when the rows could not be read.
bool readActivities(SQLHSTMT stmt, const std::vector<std::int64_t>& sessionIds,
                    std::vector<SessionActivity>& each) {
    each.assign(sessionIds.size(), SessionActivity::Unknown);
    for (SQLRETURN fetched = SQLFetch(stmt); fetched != SQL_NO_DATA; fetched = SQLFetch(stmt)) {
        if (!succeeded(fetched)) {
            return false;
        }
        SQLBIGINT id = 0;
        std::array<char, 64> command{};
        std::array<char, 32> time{};
        SQLLEN indicator = 0;
        SQLGetData(stmt, 1, SQL_C_SBIGINT, &id, sizeof id, &indicator);
        SQLGetData(stmt, 2, SQL_C_CHAR, command.data(), command.size(), &indicator);
        SQLGetData(stmt, 3, SQL_C_CHAR, time.data(), time.size(), &indicator);
        for (std::size_t i = 0; i < sessionIds.size(); ++i) {
            if (sessionIds[i] == id) {
                each[i] = activityOf(command.data(), time.data());
            }
        }
    }
    return true;
}

} // namespace

std::vector<SessionActivity> askAboutSessions(const std::string& connectionString,
                                              const std::vector<std::int64_t>& sessionIds,
                                              std::chrono::seconds patience) {
    ++asked;
    const QuestionConnection connection(connectionString, patience);
    if (!connection.connected()) {
        return std::vector<SessionActivity>(sessionIds.size(), connection.busy()
                                                                   ? SessionActivity::Busy
                                                                   : SessionActivity::NoAnswer);
    }
    std::vector<SessionActivity> each(sessionIds.size(), SessionActivity::NoAnswer);
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!succeeded(SQLAllocHandle(SQL_HANDLE_STMT, connection.handle(), &stmt))) {
        return each;
    }
    const std::string sql = processListQuery(sessionIds);
    std::vector<SessionActivity> read;
    if (succeeded(SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())),
                                static_cast<SQLINTEGER>(sql.size()))) &&
        readActivities(stmt, sessionIds, read)) {
        each = std::move(read);
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return each;
}

SessionActivity askAboutSession(const std::string& connectionString, std::int64_t sessionId,
                                std::chrono::seconds patience) {
    return askAboutSessions(connectionString, {sessionId}, patience).front();
}

std::uint64_t sessionQuestionsAsked() {
    return asked;
}

} // namespace rt::data::odbc
