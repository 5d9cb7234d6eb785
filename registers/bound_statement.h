#pragma once

// Statements with bound parameters on a table's own connection of the calling thread, so
// that they take part in a transaction begun over that table. The table is named without a
// database: the connection's own database applies.
//
//   const auto moved = executeBound(EVIDENCIJA, "UPDATE " + sqlTableName(EVIDENCIJA) +
//                                   " SET siframjesta = ? WHERE siframjesta = ?",
//                                   {Parameter::of(first), Parameter::of(second)});

#include "runtime/data/odbc/api.h"
#include "runtime/data/table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace registers {

// The table's name in the database, as an SQL identifier without the database ("`naselja`").
std::string sqlTableName(const rt::data::TableBase& table);

// Runs the statement with its parameters; the number of rows it changed, or nothing when it
// failed (the runtime error then holds the server's code and text). Inside a transaction, a
// statement that changed rows leaves `witness` as the check by which the transaction's commit,
// should its reply be lost, finds out whether the server kept it.
std::optional<std::int64_t>
executeBound(const rt::data::TableBase& table, std::string_view statement,
             const std::vector<rt::data::odbc::Parameter>& parameters,
             const std::optional<rt::data::odbc::CommitWitness>& witness = std::nullopt);

} // namespace registers
