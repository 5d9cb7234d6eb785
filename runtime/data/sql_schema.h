// CREATE TABLE statements made from table declarations (MariaDB, cp1250_croatian_ci).
//
//   CSTRING(n) -> VARCHAR(n-1), STRING(n) -> CHAR(n) (VARCHAR(n) above 255),
//   LONG -> INT(11), ULONG -> INT(10) UNSIGNED, SHORT -> SMALLINT(6),
//   USHORT -> SMALLINT(5) UNSIGNED, BYTE -> TINYINT(3) UNSIGNED, DECIMAL(d,p) -> DECIMAL(d,p);
//   every column NOT NULL with the default 0 or '' except fields stored as NULL when zero;
//   auto-numbered fields INT(10) UNSIGNED AUTO_INCREMENT. Text columns of a key that compares
//   with regard to case use the binary collation cp1250_bin.
#pragma once

#include "runtime/data/declaration.h"

#include <string>
#include <string_view>

namespace rt::data {

std::string sqlColumnType(const FieldDeclaration& f);
std::string sqlColumnDefinition(const TableDeclaration& table, std::size_t field);
// The statement for the table under `qualifiedName` ("db.table" or "table").
std::string sqlCreateTable(const TableDeclaration& table, std::string_view qualifiedName);

} // namespace rt::data
