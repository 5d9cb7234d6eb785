#include "pattern/reserved_rows.h"

#include "runtime/core/error.h"
#include "runtime/data/odbc/table_driver.h"
#include "runtime/data/sql_literal.h"
#include "runtime/data/transaction.h"
#include "services/datamodel/reservation_marks_table.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pattern {

namespace {

using rt::data::odbc::Parameter;

// A table whose reserved rows are marked, as its statements name it.
struct MarkedTable {
    std::shared_ptr<rt::data::odbc::Connection> connection;
    std::string table;  // the table, qualified
    std::string marks;  // the table of marks in the same database, qualified
    std::string name;   // the table's name as its marks name it
    std::string number; // its number's column
    std::size_t numberField = 0;
    std::vector<std::string> columns; // every column of a row
};

// The server the session is on, as the marks name it.
constexpr std::string_view thisServer = "CONCAT(@@hostname, ':', @@port)";

// The table as its marks see it: an SQL table open on this thread whose primary key is one
// number; none otherwise.
std::optional<MarkedTable> markedTable(const rt::data::TableBase& table) {
    const auto* driver = dynamic_cast<const rt::data::odbc::TableDriver*>(table.driver());
    const rt::data::TableDeclaration& decl = table.declaration();
    const rt::data::KeyDeclaration* key = decl.primaryKey();
    if (driver == nullptr || !driver->connection() || key == nullptr ||
        key->components.size() != 1) {
        return std::nullopt;
    }
    MarkedTable marked;
    marked.connection = driver->connection();
    const std::string open = table.openName().empty() ? decl.sqlTableName() : table.openName();
    const auto dot = open.find('.');
    marked.table = rt::data::sqlQualifiedName(open);
    marked.name = dot == std::string::npos ? open : open.substr(dot + 1);
    marked.marks = rt::data::sqlQualifiedName(
        (dot == std::string::npos ? std::string() : open.substr(0, dot + 1)) +
        std::string(reservationMarksTable));
    marked.numberField = key->components.front().field;
    marked.number = rt::data::sqlIdentifier(decl.fields[marked.numberField].column);
    for (const auto& field : decl.fields) {
        if (field.count == 1) {
            marked.columns.push_back(rt::data::sqlIdentifier(field.column));
        }
    }
    return marked;
}

// The digest of the row `alias` as it stands: every column's value, NULL apart from a text.
std::string rowDigest(const MarkedTable& t, const std::string& alias) {
    std::string values;
    for (const std::string& column : t.columns) {
        values += (values.empty() ? "" : ", ") + ("QUOTE(" + alias + "." + column + ")");
    }
    return "MD5(CONCAT_WS(','," + values + "))";
}

// Runs a statement on the table's connection; a database without the table of marks has
// nothing to run it on, which is no failure.
bool run(const MarkedTable& t, const std::string& sql, const std::vector<Parameter>& parameters) {
    rt::data::odbc::Statement statement(t.connection);
    if (statement.prepare(sql) && statement.execute(parameters)) {
        rt::clearError();
        return true;
    }
    if (rt::fileErrorCode() == "1146") {
        rt::clearError();
        return true;
    }
    return false;
}

} // namespace

bool reservationsMarked(const rt::data::TableBase& table, std::size_t numberField) {
    const auto t = markedTable(table);
    return t && t->numberField == numberField && t->connection->sessionMark();
}

bool markReservation(rt::data::TableBase& table, std::int64_t number) {
    const auto t = markedTable(table);
    if (!t || !t->connection->sessionMark()) {
        return true; // not a row the marks can tell
    }
    return run(*t,
               "INSERT INTO " + t->marks +
                   " (tablica, broj, oznaka, posluzitelj, otisak) SELECT ?, r." + t->number +
                   ", ?, " + std::string(thisServer) + ", " + rowDigest(*t, "r") + " FROM " +
                   t->table + " r WHERE r." + t->number +
                   " = ? ON DUPLICATE KEY UPDATE oznaka = VALUES(oznaka), posluzitelj = "
                   "VALUES(posluzitelj), otisak = VALUES(otisak), rezervirano = "
                   "CURRENT_TIMESTAMP",
               {Parameter::of(t->name), Parameter::of(*t->connection->sessionMark()),
                Parameter::of(number)});
}

bool unmarkReservation(rt::data::TableBase& table, std::int64_t number) {
    const auto t = markedTable(table);
    if (!t) {
        return true;
    }
    return run(*t, "DELETE FROM " + t->marks + " WHERE tablica = ? AND broj = ?",
               {Parameter::of(t->name), Parameter::of(number)});
}

void removeAbandonedReservations(rt::data::TableBase& table) {
    const auto t = markedTable(table);
    if (!t || rt::data::inTransaction()) {
        return; // nothing is written inside the thread's own transaction
    }
    const int code = rt::errorCode();
    const std::string fileCode = rt::fileErrorCode();
    const std::string fileText = rt::fileError();
    // A session gone has let its mark go. The rows first, then the marks whose rows are gone or
    // filled: a session that goes in between leaves its row marked for the next time.
    // Never waits for a row or mark that another station's transaction holds (a reservation
    // under way): such a one is looked at next time.
    const std::string noWait = "SET STATEMENT innodb_lock_wait_timeout = 0 FOR ";
    const std::string gone = "r.posluzitelj = " + std::string(thisServer) +
                             " AND IS_USED_LOCK(r.oznaka) IS NULL AND r.tablica = ?";
    const bool rows =
        run(*t,
            noWait + "DELETE t FROM " + t->table + " t JOIN " + t->marks + " r ON r.broj = t." +
                t->number + " WHERE " + gone + " AND r.otisak = " + rowDigest(*t, "t"),
            {Parameter::of(t->name)});
    if (rows) {
        run(*t,
            noWait + "DELETE r FROM " + t->marks + " r LEFT JOIN " + t->table + " t ON t." +
                t->number + " = r.broj WHERE " + gone + " AND (t." + t->number +
                " IS NULL OR r.otisak <> " + rowDigest(*t, "t") + ")",
            {Parameter::of(t->name)});
    }
    // Whatever could not be removed now is looked at again at the next list or form.
    if (code == rt::error::None) {
        rt::clearError();
    } else {
        rt::setError(code, fileCode, fileText);
    }
}

} // namespace pattern
