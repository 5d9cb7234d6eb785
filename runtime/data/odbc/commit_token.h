// The table of commit tokens: a transaction that wrote writes a token of its own in it just
// before its COMMIT, so that a commit whose reply is lost is found out for certain by asking
// for the token (another station's row under the same number, a number freed and given again
// or a later change of the row tell nothing about this transaction). A connection removes its
// previous token in its next writing transaction, and tokens older than a day that a station
// left behind in its first one.
#pragma once

#include <string>
#include <string_view>

namespace rt::data::odbc {

inline constexpr std::string_view commitTokenTable = "potvrde_upisa";

// The CREATE TABLE statement of the table under `name` (SQL: quoted, qualified where needed).
std::string commitTokenTableSql(std::string_view name);

} // namespace rt::data::odbc
