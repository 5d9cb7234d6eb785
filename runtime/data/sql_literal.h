// The one way in which a text from a variable becomes part of an SQL statement text that is
// shown or written to a script (statements that run carry their values as bound parameters,
// Table::sql with values): a MySQL string literal that no input can end, written for the
// server's escaping mode.
#pragma once

#include <string>
#include <string_view>

namespace rt::data {

class TableBase;

// How the server reads a string literal: with backslash escapes (the default), or, in the
// mode NO_BACKSLASH_ESCAPES, with a backslash as an ordinary byte.
enum class LiteralEscapes { Backslash, QuotesOnly };

// Backslash: "text" with \ " ' NUL LF CR and Ctrl-Z escaped as \\ \" \' \0 \n \r \Z.
// QuotesOnly: 'text' with each ' doubled, every other byte as it is.
std::string sqlStringLiteral(std::string_view text,
                             LiteralEscapes escapes = LiteralEscapes::Backslash);

// The escaping mode of the server session behind `table` (an open SQL table on this thread),
// asked with a statement through its SQL property; Backslash when it cannot be asked.
LiteralEscapes serverLiteralEscapes(TableBase& table);

// `name` as a MySQL identifier in backquotes (a backquote inside doubled); a qualified
// name "db.table" becomes `db`.`table`.
std::string sqlIdentifier(std::string_view name);
std::string sqlQualifiedName(std::string_view name);

} // namespace rt::data
