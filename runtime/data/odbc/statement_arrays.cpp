// A statement run once over many sets of parameters, bound column by column.
#include "runtime/core/error.h"
#include "runtime/core/runtime_lock.h"
#include "runtime/data/odbc/api.h"
#include "runtime/data/odbc/diagnostics.h"
#include "runtime/data/odbc/statement_log.h"

#include <algorithm>
#include <string>

namespace rt::data::odbc {

bool Statement::executeEach(const std::vector<std::vector<Parameter>>& sets) {
    if (sets.empty()) {
        rt::clearError();
        return true;
    }
    return runRecovering(prepared_, [&] { return executeArray(sets); });
}

namespace {

using Sets = std::vector<std::vector<Parameter>>;

// The kind a column of the sets is bound as (the kind of its values, text when they differ) and
// the room each of its texts takes.
std::pair<Parameter::Kind, std::size_t> kindAndWidthOf(const Sets& sets, std::size_t c) {
    Parameter::Kind kind = Parameter::Kind::Null;
    std::size_t width = 1;
    for (const auto& set : sets) {
        const Parameter& p = set[c];
        if (p.kind != Parameter::Kind::Null) {
            kind = kind == Parameter::Kind::Null || kind == p.kind ? p.kind : Parameter::Kind::Text;
        }
        width = std::max(width, p.text.size() + 1);
    }
    return {kind, width};
}

void fillIntegers(const Sets& sets, std::size_t c, std::vector<std::int64_t>& integers,
                  std::vector<SQLLEN>& indicators) {
    integers.assign(sets.size(), 0);
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const Parameter& p = sets[i][c];
        integers[i] = p.integer;
        indicators[i] = p.kind == Parameter::Kind::Null ? SQL_NULL_DATA : 0;
    }
}

void fillTexts(const Sets& sets, std::size_t c, std::size_t width, std::vector<char>& texts,
               std::vector<SQLLEN>& indicators) {
    texts.assign(sets.size() * width, '\0');
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const Parameter& p = sets[i][c];
        if (p.kind == Parameter::Kind::Null) {
            indicators[i] = SQL_NULL_DATA;
            continue;
        }
        const std::string text =
            p.kind == Parameter::Kind::Integer ? std::to_string(p.integer) : p.text;
        std::copy(text.begin(), text.end(), texts.begin() + static_cast<std::ptrdiff_t>(i * width));
        indicators[i] = static_cast<SQLLEN>(text.size());
    }
}

} // namespace

SQLRETURN Statement::bindParameterColumn(const std::vector<std::vector<Parameter>>& sets,
                                         std::size_t c) {
    ParameterColumn& column = columns_[c];
    column.indicators.assign(sets.size(), 0);
    const auto [kind, width] = kindAndWidthOf(sets, c);
    const auto number = static_cast<SQLUSMALLINT>(c + 1);
    if (kind == Parameter::Kind::Integer) {
        fillIntegers(sets, c, column.integers, column.indicators);
        return SQLBindParameter(stmt_, number, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0,
                                column.integers.data(), 0, column.indicators.data());
    }
    fillTexts(sets, c, width, column.texts, column.indicators);
    const bool decimal = kind == Parameter::Kind::DecimalText;
    return SQLBindParameter(stmt_, number, SQL_PARAM_INPUT, SQL_C_CHAR,
                            decimal ? SQL_DECIMAL : SQL_VARCHAR, std::max<SQLULEN>(1, width - 1),
                            decimal ? 2 : 0, column.texts.data(), static_cast<SQLLEN>(width),
                            column.indicators.data());
}

// One run of the prepared statement over arrays of parameters bound column by column; false
// with the failure in failure_.
bool Statement::executeArray(const std::vector<std::vector<Parameter>>& sets) {
    SQLFreeStmt(stmt_, SQL_CLOSE);
    SQLFreeStmt(stmt_, SQL_RESET_PARAMS);
    const std::size_t rows = sets.size();
    const std::size_t count = sets.front().size();
    columns_.assign(count, ParameterColumn{});
    for (std::size_t c = 0; c < count; ++c) {
        if (!ok(bindParameterColumn(sets, c))) {
            failure_ = diagnostic();
            return false;
        }
    }
    setStatuses_.assign(rows, SQL_PARAM_UNUSED);
    SQLULEN processed = 0;
    SQLSetStmtAttr(stmt_, SQL_ATTR_PARAM_BIND_TYPE,
                   reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_PARAM_BIND_BY_COLUMN)), 0);
    SQLSetStmtAttr(stmt_, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(rows), 0);
    SQLSetStmtAttr(stmt_, SQL_ATTR_PARAM_STATUS_PTR, setStatuses_.data(), 0);
    SQLSetStmtAttr(stmt_, SQL_ATTR_PARAMS_PROCESSED_PTR, &processed, 0);
    StatementLog::note(prepared_, sets.front());
    SQLRETURN r;
    {
        rt::RuntimeUnlock unlock;
        const ServerWait waiting(connection_->watched());
        r = SQLExecute(stmt_);
    }
    const bool executed = ok(r) || r == SQL_NO_DATA;
    const Diagnostic afterRun = diagnostic();
    SQLFreeStmt(stmt_, SQL_CLOSE);
    SQLSetStmtAttr(stmt_, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN{1}), 0);
    SQLSetStmtAttr(stmt_, SQL_ATTR_PARAM_STATUS_PTR, nullptr, 0);
    SQLSetStmtAttr(stmt_, SQL_ATTR_PARAMS_PROCESSED_PTR, nullptr, 0);
    SQLFreeStmt(stmt_, SQL_RESET_PARAMS);
    if (!executed) {
        failure_ = afterRun;
        return false;
    }
    // Each set must have gone through: a set that failed fails the whole run.
    const bool everySet =
        processed == rows && std::all_of(setStatuses_.begin(), setStatuses_.end(), [](auto s) {
            return s == SQL_PARAM_SUCCESS || s == SQL_PARAM_SUCCESS_WITH_INFO;
        });
    if (!everySet) {
        failure_ = afterRun;
        if (failure_.message.empty()) {
            failure_ = Diagnostic{"HY000", 0, "not every set of parameters was executed"};
        }
        return false;
    }
    return true;
}

} // namespace rt::data::odbc
