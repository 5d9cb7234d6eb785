// A statement: preparing it and running it, with parameters or as text.
#include "runtime/core/error.h"
#include "runtime/core/runtime_lock.h"
#include "runtime/data/odbc/api.h"
#include "runtime/data/odbc/diagnostics.h"
#include "runtime/data/odbc/statement_log.h"

#include <algorithm>
#include <string>

namespace rt::data::odbc {

Statement::Statement(std::shared_ptr<Connection> connection) : connection_(std::move(connection)) {
    generation_ = connection_->generation();
    stmt_ = connection_->newStatement();
}

Statement::~Statement() {
    connection_->releaseStatement(stmt_, generation_);
}

Diagnostic Statement::diagnostic() const {
    return diagnose(SQL_HANDLE_STMT, stmt_);
}

bool Statement::prepare(std::string_view sql) {
    columnsBound_ = false;
    prepared_.clear();
    if (!follow()) {
        return false;
    }
    if (!freshHandleInTransaction()) {
        setErrorFrom(failure_);
        return false;
    }
    prepared_ = std::string(sql);
    if (prepareHandle()) {
        return true;
    }
    if (connection_->recoverAfter(failure_)) {
        return follow(); // which prepares the text on the new connection
    }
    prepared_.clear();
    setErrorFrom(connection_->explain(failure_));
    return false;
}

bool Statement::execute(const std::vector<Parameter>& parameters) {
    return runRecovering(prepared_, [&] { return executePrepared(parameters); });
}

// One run of the prepared statement; false with the failure in failure_.
bool Statement::executePrepared(const std::vector<Parameter>& parameters) {
    SQLFreeStmt(stmt_, SQL_CLOSE);
    if (blockState_ != BlockState::Unset) {
        dropBlock();
    }
    SQLFreeStmt(stmt_, SQL_RESET_PARAMS);
    integers_.assign(parameters.size(), 0);
    texts_.assign(parameters.size(), std::string());
    indicators_.assign(parameters.size(), 0);
    // The last parameter first: the driver then makes room for all of them at once, where
    // binding them in order grows its list of parameters by one, copying it, every time.
    for (std::size_t i = parameters.size(); i-- > 0;) {
        const Parameter& p = parameters[i];
        const auto number = static_cast<SQLUSMALLINT>(i + 1);
        SQLRETURN r = SQL_SUCCESS;
        switch (p.kind) {
        case Parameter::Kind::Null:
            indicators_[i] = SQL_NULL_DATA;
            r = SQLBindParameter(stmt_, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0,
                                 nullptr, 0, &indicators_[i]);
            break;
        case Parameter::Kind::Integer:
            integers_[i] = p.integer;
            r = SQLBindParameter(stmt_, number, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0,
                                 &integers_[i], 0, nullptr);
            break;
        case Parameter::Kind::Text:
        case Parameter::Kind::DecimalText:
            texts_[i] = p.text;
            indicators_[i] = static_cast<SQLLEN>(texts_[i].size());
            r = SQLBindParameter(stmt_, number, SQL_PARAM_INPUT, SQL_C_CHAR,
                                 p.kind == Parameter::Kind::Text ? SQL_VARCHAR : SQL_DECIMAL,
                                 std::max<SQLULEN>(1, texts_[i].size()),
                                 p.kind == Parameter::Kind::Text ? 0 : 2, texts_[i].data(),
                                 static_cast<SQLLEN>(texts_[i].size()), &indicators_[i]);
            break;
        }
        if (!ok(r)) {
            failure_ = diagnostic();
            return false;
        }
    }
    StatementLog::note(prepared_, parameters);
    SQLRETURN r;
    {
        rt::RuntimeUnlock unlock;
        const ServerWait waiting(connection_->watched());
        r = SQLExecute(stmt_);
    }
    if (!ok(r) && r != SQL_NO_DATA) {
        failure_ = diagnostic();
        return false;
    }
    return true;
}

bool Statement::executeDirect(std::string_view sql) {
    prepared_.clear();
    return runRecovering(sql, [&] { return executeText(sql); });
}

// One run of a statement text; false with the failure in failure_.
bool Statement::executeText(std::string_view sql) {
    if (!freshHandleInTransaction()) {
        return false;
    }
    SQLFreeStmt(stmt_, SQL_CLOSE);
    if (blockState_ != BlockState::Unset) {
        dropBlock();
    }
    SQLFreeStmt(stmt_, SQL_UNBIND);
    columnsBound_ = false;
    widths_.clear();
    StatementLog::note(sql);
    SQLRETURN r;
    {
        rt::RuntimeUnlock unlock;
        const ServerWait waiting(connection_->watched());
        r = SQLExecDirect(stmt_, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.data())),
                          static_cast<SQLINTEGER>(sql.size()));
    }
    if (!ok(r) && r != SQL_NO_DATA) {
        failure_ = diagnostic();
        return false;
    }
    return true;
}

int Statement::columnCount() {
    SQLSMALLINT n = 0;
    if (!ok(SQLNumResultCols(stmt_, &n))) {
        return 0;
    }
    return n;
}

std::int64_t Statement::rowCount() {
    SQLLEN n = 0;
    if (!ok(SQLRowCount(stmt_, &n))) {
        return -1;
    }
    return n;
}

void Statement::closeCursor() {
    SQLFreeStmt(stmt_, SQL_CLOSE);
}

} // namespace rt::data::odbc
