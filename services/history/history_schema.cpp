/*
 * Builds the SQL that keeps the register's history on the server: the store's database, table and
 * view; three AFTER triggers for each history table; and a query that reads a row as a deletion's
 * image would. Each table's columns come from information_schema with the key first, and
 * HistoryColumn's kind decides how a trigger compares a value and writes it into JSON.
 * installHistory drives the whole run through one open SQL table. It makes the store only where it
 * is missing, then replaces each table's triggers from its present columns. Failures are collected
 * as text instead of ending the run.
 */
#include "services/history/history_schema.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "runtime/data/sql_literal.h"
#include "runtime/data/table.h"

#include <optional>

namespace services {

namespace {

// Only the database name goes through sqlIdentifier; the table name is written already quoted.
std::string historyTable() {
    return rt::data::sqlIdentifier(historyDatabase) + ".`povijest`";
}

// side is written as it is: OLD or NEW inside a trigger, or a query's alias such as r.
std::string columnOf(std::string_view side, const HistoryColumn& column) {
    return std::string(side) + "." + rt::data::sqlIdentifier(column.name);
}

std::string nameLiteral(const HistoryColumn& column) {
    return rt::data::sqlStringLiteral(column.name, rt::data::LiteralEscapes::QuotesOnly);
}

// JSON_OBJECT('a', OLD.`a`, ...) of one side of a row.
std::string rowImage(const std::vector<HistoryColumn>& columns, std::string_view side) {
    std::string image = "JSON_OBJECT(";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i != 0) {
            image += ", ";
        }
        // For columns a and b on side OLD this gives JSON_OBJECT('a', OLD.`a`, 'b', OLD.`b`).
        image += nameLiteral(columns[i]) + ", " + columnOf(side, columns[i]);
    }
    return image + ")";
}

// Whether the column's value stayed as it was: text to the letter (and to its trailing
// spaces), not by the collation that finds "Ana" and "ANA" equal.
std::string unchanged(const HistoryColumn& column) {
    // <=> is null-safe, so NULL against NULL counts as unchanged and NULL against a value counts
    // as changed.
    if (column.kind == HistoryColumn::Kind::Text) {
        return "BINARY " + columnOf("OLD", column) + " <=> BINARY " + columnOf("NEW", column);
    }
    return columnOf("OLD", column) + " <=> " + columnOf("NEW", column);
}

// `"a": value` of one side's column as JSON_OBJECT writes it: a number bare, anything else
// quoted, null for NULL.
std::string member(const HistoryColumn& column, std::string_view side) {
    const std::string value = columnOf(side, column);
    // IFNULL yields the bare text null for a NULL value. A text value is quoted by JSON_QUOTE,
    // which also escapes it. A number goes in as it stands.
    const std::string json = column.kind == HistoryColumn::Kind::Number
                                 ? "IFNULL(" + value + ", 'null')"
                                 : "IFNULL(JSON_QUOTE(" + value + "), 'null')";
    // For column ime on side NEW, the CONCAT in changedMembers joins this literal and the value
    // into "ime": "Ana".
    return rt::data::sqlStringLiteral("\"" + column.name + "\": ",
                                      rt::data::LiteralEscapes::QuotesOnly) +
           ", " + json;
}

// The members of one side's changed columns, joined by ", ", in one expression; '' when no
// column changed.
std::string changedMembers(const std::vector<HistoryColumn>& columns, std::string_view side) {
    // CONCAT_WS skips NULL arguments, so an unchanged column (whose IF gives NULL) leaves no
    // separator behind. For columns a and b where only b changed from 1 to 2, the OLD side gives
    // "b": 1. With no change the result is ''.
    std::string members = "CONCAT_WS(', '";
    for (const HistoryColumn& column : columns) {
        members += ", IF(" + unchanged(column) + ", NULL, CONCAT(" + member(column, side) + "))";
    }
    return members + ")";
}

// The INSERT into the history of one row's change.
std::string historyInsert(std::string_view table, std::string_view keySide,
                          const HistoryColumn& key, char action, std::string_view before,
                          std::string_view after) {
    // The user falls back to the part of USER() before the '@', and the station to the part after
    // the last '@'. racun always takes the whole of USER(), and razlog takes '' when no job is
    // set.
    return "INSERT INTO " + historyTable() +
           " (baza, tablica, kljuc, radnja, vrijeme, korisnik, stanica, racun, razlog, prije, "
           "poslije) VALUES (DATABASE(), " +
           rt::data::sqlStringLiteral(table, rt::data::LiteralEscapes::QuotesOnly) + ", " +
           columnOf(keySide, key) + ", '" + action +
           "', NOW(6), COALESCE(@vomar_korisnik, SUBSTRING_INDEX(USER(), '@', 1)), "
           "COALESCE(@vomar_stanica, SUBSTRING_INDEX(USER(), '@', -1)), USER(), "
           "COALESCE(@vomar_razlog, ''), " +
           std::string(before) + ", " + std::string(after) + ")";
}

// action + ('a' - 'A') lowercases the letter. For example, davatelji and 'U' give
// `davatelji_povijest_u`, so each table has one trigger name per action.
std::string triggerName(std::string_view database, std::string_view table, char action) {
    return rt::data::sqlIdentifier(database) + "." +
           rt::data::sqlIdentifier(std::string(table) + "_povijest_" +
                                   static_cast<char>(action + ('a' - 'A')));
}

// What an entry keeps: of an addition only the key (its values are the row itself, or the
// next change's before values); of a change the changed columns before and after, and nothing
// when none changed; of a deletion the whole row as it was.
std::string triggerBody(std::string_view table, const std::vector<HistoryColumn>& columns,
                        char action) {
    // Needs at least one column; the callers pass over a table with no columns.
    // historyColumnsQuery puts the primary key first, so front() is the key.
    const HistoryColumn& key = columns.front();
    if (action == 'I') {
        return historyInsert(table, "NEW", key, action, "NULL",
                             "JSON_OBJECT(" + nameLiteral(key) + ", " + columnOf("NEW", key) + ")");
    }
    if (action == 'D') {
        return historyInsert(table, "OLD", key, action, rowImage(columns, "OLD"), "NULL");
    }
    // An UPDATE body declares prije from the OLD side and writes an entry only when it is not
    // empty. The NEW side is built with the same unchanged tests, so both objects hold the same
    // columns. The braces make each list a JSON object, for example {"b": 1} and {"b": 2}.
    return "BEGIN DECLARE prije LONGTEXT DEFAULT " + changedMembers(columns, "OLD") +
           "; IF prije <> '' THEN " +
           historyInsert(table, "NEW", key, action, "CONCAT('{', prije, '}')",
                         "CONCAT('{', " + changedMembers(columns, "NEW") + ", '}')") +
           "; END IF; END";
}

std::string trigger(std::string_view database, std::string_view table,
                    const std::vector<HistoryColumn>& columns, char action) {
    const char* event = action == 'I' ? "INSERT" : action == 'U' ? "UPDATE" : "DELETE";
    return "CREATE TRIGGER " + triggerName(database, table, action) + " AFTER " + event + " ON " +
           rt::data::sqlIdentifier(database) + "." + rt::data::sqlIdentifier(table) +
           " FOR EACH ROW " + triggerBody(table, columns, action);
}

// The columns of `table` of `database`, its key first and the others in their order, read
// through `through`; empty when the table is not there; false when the server could not be
// asked.
bool columnsOf(rt::data::TableBase& through, std::string_view database, std::string_view table,
               std::vector<HistoryColumn>& columns) {
    // Cleared first, so the vector is empty on failure and on a missing table.
    columns.clear();
    if (!through.sql(historyColumnsQuery(database, table))) {
        return false;
    }
    std::vector<std::optional<std::string_view>> cells;
    while (through.nextCells(cells)) {
        // A NULL cell becomes "", and an empty kind becomes Kind::Other.
        columns.push_back(historyColumn(cells.at(0).value_or(""), cells.at(1).value_or("")));
    }
    // True only when the thread's error after the last row is 33; any other code counts as a
    // failed read.
    return rt::errorCode() == 33;
}

// Whether the history's table and view are there.
bool storeExists(rt::data::TableBase& through) {
    // Counts both names, so "2" is the only answer that means both are there. A failed query also
    // answers false, and the store's statements are then sent.
    const std::string query =
        "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = " +
        rt::data::sqlStringLiteral(historyDatabase, rt::data::LiteralEscapes::QuotesOnly) +
        " AND TABLE_NAME IN ('povijest', 'promjene')";
    std::vector<std::optional<std::string_view>> cells;
    return through.sql(query) && through.nextCells(cells) && cells.at(0).value_or("") == "2";
}

std::string failureText(std::string_view step) {
    return std::string(step) + ": " + rt::fileError() + " (" + rt::fileErrorCode() + ")";
}

} // namespace

const std::vector<std::string>& historyTables() {
    static const std::vector<std::string> tables{
        "davatelji",    "evidencija", "evidencijapriznanja",
        "akcije",       "davalista",  "organizacije",
        "naselja",      "opcine",     "zupanije",
        "katpriznanja", "praznici",   "ucenjespola"};
    return tables;
}

std::vector<std::string> historyStoreStatements() {
    const std::string database = rt::data::sqlIdentifier(historyDatabase);
    // The JSON path is built for each row of the view, for example $.ime for k.polje = ime.
    const std::string field = "CONCAT('$.', k.polje)";
    // Turns a JSON null into SQL NULL and anything else into unquoted text: {"ime": "Ana"} gives
    // Ana, and {"ime": null} gives NULL.
    const auto value = [&](const char* side) {
        return "IF(JSON_TYPE(JSON_EXTRACT(p." + std::string(side) + ", " + field +
               ")) = 'NULL', NULL, JSON_UNQUOTE(JSON_EXTRACT(p." + side + ", " + field + ")))";
    };
    // The statements must run in this order, because the view reads the table. The view takes the
    // keys of poslije, or of prije when there is no poslije (a deletion), and makes one row per
    // column. An addition or a deletion keeps every one of its columns. A change keeps only the
    // columns whose values differ as bytes, so an entry holding both whole rows still shows just
    // its changed columns.
    return {
        "CREATE DATABASE IF NOT EXISTS " + database +
            " CHARACTER SET cp1250 COLLATE cp1250_croatian_ci",
        "CREATE TABLE IF NOT EXISTS " + historyTable() +
            " (id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT, baza VARCHAR(64) NOT NULL, "
            "tablica VARCHAR(64) NOT NULL, kljuc BIGINT NOT NULL, radnja CHAR(1) NOT NULL, "
            "vrijeme DATETIME(6) NOT NULL, korisnik VARCHAR(100) NOT NULL, stanica "
            "VARCHAR(255) NOT NULL, racun VARCHAR(384) NOT NULL, razlog VARCHAR(100) NOT NULL, "
            "prije LONGTEXT NULL, poslije LONGTEXT NULL, PRIMARY KEY (id), KEY `KRED` (baza, "
            "tablica, kljuc, vrijeme), KEY `KVRIJEME` (vrijeme)) ENGINE=InnoDB DEFAULT "
            "CHARSET=cp1250 COLLATE=cp1250_croatian_ci",
        "CREATE OR REPLACE SQL SECURITY INVOKER VIEW " + database +
            ".`promjene` AS SELECT p.id, p.baza, p.tablica, p.kljuc, p.radnja, p.vrijeme, "
            "p.korisnik, p.stanica, p.razlog, k.polje, " +
            value("prije") + " AS prije, " + value("poslije") + " AS poslije FROM " +
            historyTable() +
            " p, JSON_TABLE(JSON_KEYS(COALESCE(p.poslije, p.prije)), '$[*]' COLUMNS (polje "
            "VARCHAR(64) PATH '$')) k WHERE p.prije IS NULL OR p.poslije IS NULL OR NOT "
            "(CAST(JSON_EXTRACT(p.prije, " +
            field + ") AS BINARY) <=> CAST(JSON_EXTRACT(p.poslije, " + field + ") AS BINARY))",
    };
}

std::string historyColumnsQuery(std::string_view database, std::string_view table) {
    // A listed numeric type gives N, and any other column with a collation (a character type)
    // gives T. Everything else, such as dates and binary columns, gives O. COLUMN_KEY = 'PRI' DESC
    // puts the primary key before the other columns, which then follow in ordinal order.
    return "SELECT COLUMN_NAME, CASE WHEN DATA_TYPE IN ('tinyint', 'smallint', 'mediumint', "
           "'int', 'bigint', 'decimal', 'float', 'double') THEN 'N' WHEN COLLATION_NAME IS NOT "
           "NULL THEN 'T' ELSE 'O' END FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = " +
           rt::data::sqlStringLiteral(database, rt::data::LiteralEscapes::QuotesOnly) +
           " AND TABLE_NAME = " +
           rt::data::sqlStringLiteral(table, rt::data::LiteralEscapes::QuotesOnly) +
           " ORDER BY COLUMN_KEY = 'PRI' DESC, ORDINAL_POSITION";
}

HistoryColumn historyColumn(std::string_view name, std::string_view kind) {
    using Kind = HistoryColumn::Kind;
    // Any kind other than N or T becomes Other.
    return {std::string(name), kind == "N" ? Kind::Number : kind == "T" ? Kind::Text : Kind::Other};
}

std::vector<std::string> historyTriggerStatements(std::string_view database, std::string_view table,
                                                  const std::vector<HistoryColumn>& columns) {
    std::vector<std::string> statements;
    // Six statements in all: each trigger is dropped and then created, so a second run replaces
    // the old triggers with ones built from the present columns.
    for (const char action : {'I', 'U', 'D'}) {
        statements.push_back("DROP TRIGGER IF EXISTS " + triggerName(database, table, action));
        statements.push_back(trigger(database, table, columns, action));
    }
    return statements;
}

bool currentRowImage(rt::data::TableBase& through, std::string_view database,
                     std::string_view table, std::int64_t key, std::optional<std::string>& image) {
    // Reset first, so a failure or a missing row leaves the image empty.
    image.reset();
    std::vector<HistoryColumn> columns;
    if (!columnsOf(through, database, table, columns)) {
        return false;
    }
    // A missing table is not an error: the answer is true with no image.
    if (columns.empty()) {
        return true;
    }
    // The key is written as a number. For key 42 on key column id this gives WHERE r.`id` = 42.
    const std::string query = "SELECT " + rowImage(columns, "r") + " FROM " +
                              rt::data::sqlIdentifier(database) + "." +
                              rt::data::sqlIdentifier(table) + " r WHERE " +
                              columnOf("r", columns.front()) + " = " + std::to_string(key);
    if (!through.sql(query)) {
        return false;
    }
    std::vector<std::optional<std::string_view>> cells;
    if (through.nextCells(cells)) {
        // A NULL cell is stored as the empty object {}.
        image = std::string(cells.at(0).value_or("{}"));
    }
    // True when the rows ended with error 33, or when a row was read.
    return rt::errorCode() == 33 || image.has_value();
}

bool installHistory(rt::data::TableBase& through, std::string_view database,
                    std::vector<std::string>& failed) {
    // The result compares counts, so the caller may pass a list that already holds entries.
    const std::size_t failedBefore = failed.size();
    // An account that may only read and add to the history (README) cannot make it: where it
    // is there, it is left as it is.
    const bool storeThere = storeExists(through);
    for (const std::string& statement : historyStoreStatements()) {
        // When the store is there, none of its statements is sent. When one statement fails,
        // nothing more is tried.
        if (!storeThere && !through.sql(statement)) {
            failed.push_back(failureText(rt::utf8ToCp1250("povijest promjena")));
            return false; // the triggers would write into a table that is not there
        }
    }
    std::vector<HistoryColumn> columns;
    for (const std::string& table : historyTables()) {
        // A table whose columns cannot be read is recorded, and the other tables still go on.
        if (!columnsOf(through, database, table, columns)) {
            failed.push_back(failureText(table));
            continue;
        }
        if (columns.empty()) {
            continue;
        }
        for (const std::string& statement : historyTriggerStatements(database, table, columns)) {
            // The first failed statement of a table stops the rest of that table's statements.
            if (!through.sql(statement)) {
                failed.push_back(failureText(table));
                break;
            }
        }
    }
    return failed.size() == failedBefore;
}

} // namespace services
