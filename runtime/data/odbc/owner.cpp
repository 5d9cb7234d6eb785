/*
 * Splits an owner string into data source, user, password and database, and builds an ODBC
 * connection string from those parts. The usable and the display strings come from one builder
 * that differs only in how the password is written. The parser finds the database marker from the
 * end, so a password may contain commas.
 */
#include "runtime/data/odbc/owner.h"

#include "runtime/core/text.h"
#include "runtime/data/odbc/braced_value.h"
#include "runtime/data/odbc/server_hosts.h"

namespace rt::data {

namespace {

std::string trimmed(std::string_view s) {
    return std::string(rt::trim(s));
}

// An attribute is added only for a non-empty part, and its value is braced; the charset is always
// appended last.
std::string build(const OdbcOwner& owner, bool hidePassword) {
    std::string s = odbc::dataSourceAttributes(owner.dataSource, odbc::serverHosts(), hidePassword);
    if (!owner.user.empty()) {
        s += "UID=" + odbc::braced(owner.user) + ";";
    }
    if (!owner.password.empty()) {
        s += "PWD=" + (hidePassword ? std::string("***") : odbc::braced(owner.password)) + ";";
    }
    if (!owner.database.empty()) {
        s += "DATABASE=" + odbc::braced(owner.database) + ";";
    }
    s += "CHARSET=cp1250;";
    return s;
}

} // namespace

std::optional<OdbcOwner> parseOdbcOwner(std::string_view owner) {
    OdbcOwner o;
    const auto first = owner.find(',');
    o.dataSource = trimmed(owner.substr(0, first));
    if (o.dataSource.empty()) {
        return std::nullopt;
    }
    if (first == std::string_view::npos) {
        return o;
    }
    std::string_view rest = owner.substr(first + 1);
    const auto second = rest.find(',');
    o.user = trimmed(rest.substr(0, second));
    if (second == std::string_view::npos) {
        return o;
    }
    rest = rest.substr(second + 1);
    // The database part, found from the end so that the password may hold anything.
    std::size_t marker = std::string_view::npos;
    // Scans backwards for the last comma that has at least nine characters after it spelling
    // "database=" in any case; the test of 10 counts the comma plus those nine. For
    // "pw,x,Database=db" the marker is the comma before "Database", so the password is "pw,x" and
    // the database is "db".
    for (std::size_t i = rest.size(); i-- > 0;) {
        if (rest[i] == ',' && rest.size() - i >= 10) {
            std::string word(rest.substr(i + 1, 9));
            for (auto& c : word) {
                c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            }
            if (word == "database=") {
                marker = i;
                break;
            }
        }
    }
    // The password is taken as typed, without trimming: blanks may belong to it.
    if (marker == std::string_view::npos) {
        o.password = std::string(rest);
    } else {
        o.password = std::string(rest.substr(0, marker));
        o.database = trimmed(rest.substr(marker + 10));
    }
    return o;
}

std::string odbcConnectionString(const OdbcOwner& owner) {
    return build(owner, false);
}

std::string odbcConnectionStringForDisplay(const OdbcOwner& owner) {
    return build(owner, true);
}

} // namespace rt::data
