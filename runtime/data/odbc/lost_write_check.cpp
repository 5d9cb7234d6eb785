// Whether a write whose reply was lost ran: the row is looked for as it was written (by every
// value, or by its values but the number the server gave it).
#include "runtime/data/field_access.h"
#include "runtime/data/odbc/table_driver.h"
#include "runtime/data/sql_literal.h"
#include "runtime/data/sql_schema.h"

namespace rt::data::odbc {

bool TableDriver::stillAsRead() {
    return rowAsWritten(rowOfRecord()) > 0;
}

int TableDriver::lostRowAsWritten(const Row& row) {
    if (connection_->abandonedMayRun()) {
        return -1; // the lost write may still land
    }
    return rowAsWritten(row);
}

int TableDriver::rowAsWritten(const Row& row) {
    SqlText q;
    q << "SELECT 1 FROM " << tableSql_ << " WHERE ";
    q.append(watchedRow(row));
    Row found;
    return selectOne(q, found);
}

std::optional<std::int64_t> TableDriver::numberOfRowAsWritten(const Row& row,
                                                              std::size_t numbered) {
    if (connection_->abandonedMayRun()) {
        return std::nullopt; // the lost write may still land
    }
    SqlText q;
    q << "SELECT " << columnSql(numbered) << " FROM " << tableSql_ << " WHERE 1=1";
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const std::size_t f = columns_[i];
        if (f == numbered) {
            continue;
        }
        q << " AND " << (isText(table().fields[f].kind) ? "BINARY " : "")
          << sqlIdentifier(table().fields[f].column) << " <=> ?";
        q.params.push_back(parameterOf(row[i], f));
    }
    q << " ORDER BY " << columnSql(numbered) << " DESC LIMIT 1";
    Row found;
    const int got = selectOne(q, found);
    if (got < 0) {
        return std::nullopt;
    }
    if (got == 0 || found.empty() || !found[0]) {
        return 0;
    }
    return integerOf(*found[0]);
}

} // namespace rt::data::odbc
