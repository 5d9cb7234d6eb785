// The one way in which a text from a variable becomes part of an SQL statement that the
// system builds as text: a MySQL string literal in double quotes with every special byte
// escaped, so that no input can end the literal.
#pragma once

#include <string>
#include <string_view>

namespace rt::data {

// "text" with \ " ' NUL LF CR and Ctrl-Z escaped as \\ \" \' \0 \n \r \Z.
std::string sqlStringLiteral(std::string_view text);

// `name` as a MySQL identifier in backquotes (a backquote inside doubled); a qualified
// name "db.table" becomes `db`.`table`.
std::string sqlIdentifier(std::string_view name);
std::string sqlQualifiedName(std::string_view name);

} // namespace rt::data
