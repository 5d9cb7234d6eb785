#pragma once

// The table of reserved rows' marks: a form that reserves a new row when it opens (a row that
// takes its number, blank until the save fills it) notes there which session reserved it, on
// which server, and the row as it was reserved, so that any station can tell such a row from a
// real one and remove it once the session that reserved it is gone (pattern/reserved_rows.h).

#include <string>
#include <string_view>

inline constexpr std::string_view reservationMarksTable = "rezervirani_redovi";

// The CREATE TABLE statement of the table under `name` (SQL: quoted, qualified where needed).
std::string reservationMarksTableSql(std::string_view name);
