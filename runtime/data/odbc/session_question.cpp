#include "runtime/data/odbc/session_question.h"

#include "runtime/data/failure_kind.h"
#include "runtime/data/odbc/diagnostics.h"
#include "runtime/data/odbc/environment.h"

#include <array>
#include <cstdlib>
#include <mutex>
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
        const std::lock_guard connecting(Environment::handleMutex());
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
        const std::lock_guard disconnecting(Environment::handleMutex());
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

SessionActivity askAboutSession(const std::string& connectionString, std::int64_t sessionId,
                                std::chrono::seconds patience) {
    const QuestionConnection connection(connectionString, patience);
    if (!connection.connected()) {
        return connection.busy() ? SessionActivity::Busy : SessionActivity::NoAnswer;
    }
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!succeeded(SQLAllocHandle(SQL_HANDLE_STMT, connection.handle(), &stmt))) {
        return SessionActivity::NoAnswer;
    }
    const std::string sql = "SELECT COMMAND, TIME FROM information_schema.PROCESSLIST WHERE ID = " +
                            std::to_string(sessionId);
    SessionActivity activity = SessionActivity::NoAnswer;
    if (succeeded(SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())),
                                static_cast<SQLINTEGER>(sql.size())))) {
        const SQLRETURN fetched = SQLFetch(stmt);
        if (fetched == SQL_NO_DATA) {
            activity = SessionActivity::Unknown;
        } else if (succeeded(fetched)) {
            std::array<char, 64> command{};
            std::array<char, 32> time{};
            SQLLEN commandLength = 0;
            SQLLEN timeLength = 0;
            SQLGetData(stmt, 1, SQL_C_CHAR, command.data(), command.size(), &commandLength);
            SQLGetData(stmt, 2, SQL_C_CHAR, time.data(), time.size(), &timeLength);
            const std::string_view what(command.data());
            if (what != "Sleep") {
                activity = SessionActivity::Running;
            } else {
                activity = std::atoll(time.data()) >= idleLongEnough ? SessionActivity::Idle
                                                                     : SessionActivity::IdleJustNow;
            }
        }
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return activity;
}

} // namespace rt::data::odbc
