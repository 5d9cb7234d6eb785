// The table of commit tokens: a transaction that writes writes a token of its own in it just
// before its first write, so that a commit whose reply is lost is found out for certain by
// asking for the token (another station's row under the same number, a number freed and given
// again or a later change of the row tell nothing about this transaction). Just before its
// COMMIT the transaction asks for its token: gone, the server ended the transaction unseen and
// the commit is refused as a deadlock. A connection removes its
// previous token in its next writing transaction, and once a day, from its first writing
// transaction on, the tokens older than a day that stations left behind (a read and a delete:
// not in every transaction).
#pragma once

#include <string>
#include <string_view>

namespace rt::data::odbc {

inline constexpr std::string_view commitTokenTable = "potvrde_upisa";

// The CREATE TABLE statement of the table under `name` (SQL: quoted, qualified where needed).
std::string commitTokenTableSql(std::string_view name);

} // namespace rt::data::odbc
