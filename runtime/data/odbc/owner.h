// The owner string of an SQL table, "DSN,user,password,database=NAME", and the ODBC
// connection string made from it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rt::data {

struct OdbcOwner {
    std::string dataSource;
    std::string user;
    std::string password;
    std::string database;
};

// Splits an owner string: the data source up to the first comma, the user up to the second,
// the password up to the last ",database=" (so a password may hold commas), the database
// after it. Blanks around each part are removed. A string without ",database=" takes
// everything after the second comma as the password. Nothing: no data source.
std::optional<OdbcOwner> parseOdbcOwner(std::string_view owner);

// "DSN={..};UID={..};PWD={..};DATABASE={..};CHARSET=cp1250": every value in braces, a
// closing brace inside doubled, so no value can add an attribute. With a list of servers
// (odbc/server_hosts.h) the data source is reached on them instead of its own server.
std::string odbcConnectionString(const OdbcOwner& owner);

// The same with the password hidden, for messages.
std::string odbcConnectionStringForDisplay(const OdbcOwner& owner);

} // namespace rt::data
