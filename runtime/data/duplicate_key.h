#pragma once

// Which unique key a refused add or write clashed on, as the server's error names it
// ("Duplicate entry '7' for key 'PRIMARY'", from some servers "... for key
// 'evidencija.KKONTROLA'").

#include "runtime/data/declaration.h"

#include <optional>
#include <string>
#include <string_view>

namespace rt::data {

// The key's name in the server's duplicate-key error text, without a table in front of it;
// nothing when the text names no key (a driver that gives no text).
std::optional<std::string> duplicatedKeyName(std::string_view driverText);

// The table's key of that name: PRIMARY is its primary key. Nothing when the table declares no
// such key.
const KeyDeclaration* declaredKey(const TableDeclaration& table, std::string_view keyName);

} // namespace rt::data
