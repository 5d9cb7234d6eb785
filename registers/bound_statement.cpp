#include "registers/bound_statement.h"

#include "runtime/core/error.h"
#include "runtime/data/sql_literal.h"

namespace registers {

std::string sqlTableName(const rt::data::TableBase& table) {
    return rt::data::sqlIdentifier(table.declaration().sqlTableName());
}

std::optional<std::int64_t> executeBound(const rt::data::TableBase& table,
                                         std::string_view statement,
                                         const std::vector<rt::data::odbc::Parameter>& parameters) {
    const auto& decl = table.declaration();
    auto connection = rt::data::odbc::threadConnection(decl.owner ? decl.owner() : std::string());
    if (!connection) {
        return std::nullopt;
    }
    rt::data::odbc::Statement query(connection);
    if (!query.prepare(statement) || !query.execute(parameters)) {
        return std::nullopt;
    }
    rt::clearError();
    return query.rowCount();
}

} // namespace registers
