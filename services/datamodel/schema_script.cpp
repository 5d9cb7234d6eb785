#include "services/datamodel/schema_script.h"

#include "runtime/data/odbc/commit_token.h"
#include "runtime/data/sql_schema.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/datamodel/reservation_marks_table.h"

std::vector<std::string> osnovnaBazaStatements() {
    std::vector<std::string> statements;
    for (const auto* table : databaseTables()) {
        statements.push_back(rt::data::sqlCreateTable(*table, table->sqlTableName()));
    }
    // The tokens by which a commit whose reply was lost is found out (no declaration: only the
    // connection layer writes and reads it).
    statements.push_back(rt::data::odbc::commitTokenTableSql(
        "`" + std::string(rt::data::odbc::commitTokenTable) + "`"));
    // The marks of the rows that forms reserve when they open (no declaration either: only the
    // form engine writes and reads it).
    statements.push_back(reservationMarksTableSql("`" + std::string(reservationMarksTable) + "`"));
    return statements;
}

std::string osnovnaBazaScript() {
    std::string script = "-- OsnovnaBaza.sql: the tables of the donor register's database.\n"
                         "-- Made from the table declarations "
                         "(services/datamodel/datamodel_tables.cpp) by vomar_schema_script;\n"
                         "-- run it against an empty database of character set cp1250, collation "
                         "cp1250_croatian_ci.\n\n"
                         "SET NAMES cp1250;\n\n";
    for (const auto& statement : osnovnaBazaStatements()) {
        script += statement + ";\n\n";
    }
    return script;
}
