/*
 * Runs a parameterised statement on the connection a table is using, so that it joins any
 * transaction open over that table, and reports how many rows it changed.
 */
#include "registers/bound_statement.h"

#include "runtime/core/error.h"
#include "runtime/data/odbc/table_driver.h"
#include "runtime/data/sql_literal.h"

namespace registers {

std::string sqlTableName(const rt::data::TableBase& table) {
    return rt::data::sqlIdentifier(table.declaration().sqlTableName());
}

std::optional<std::int64_t>
executeBound(const rt::data::TableBase& table, std::string_view statement,
             const std::vector<rt::data::odbc::Parameter>& parameters,
             const std::optional<rt::data::odbc::CommitWitness>& witness) {
    // The table's own connection, which its transaction uses; the thread's for the owner
    // (the same one) when the table is not open.
    const auto& decl = table.declaration();
    const auto* onServer = dynamic_cast<const rt::data::odbc::TableDriver*>(table.driver());
    auto connection = onServer != nullptr ? onServer->connection() : nullptr;
    if (!connection) {
        connection = rt::data::odbc::threadConnection(decl.owner ? decl.owner() : std::string());
    }
    if (!connection) {
        return std::nullopt;
    }
    rt::data::odbc::Statement query(connection);
    if (!query.prepare(statement) || !query.execute(parameters)) {
        return std::nullopt;
    }
    // The error is cleared only after a successful execute, so a failed prepare or execute leaves
    // the server's code and text for the caller.
    rt::clearError();
    const std::int64_t changed = query.rowCount();
    // A witness is recorded only when rows changed, because a statement that touched nothing
    // leaves the commit nothing to check.
    if (witness && changed > 0) {
        connection->witness(*witness);
    }
    return changed;
}

} // namespace registers
