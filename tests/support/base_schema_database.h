#pragma once

// A test database filled by the base script, with every table of the system bound to it on
// the calling thread.

#include "runtime/core/error.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/datamodel/schema_script.h"
#include "tests/support/test_database.h"

#include <string>

// Loads the base schema into `db` and binds the tables to it. Answers "" on success, or the
// statement that failed with the server's error.
inline std::string loadBaseSchemaAndBindTables(TestDatabase& db) {
    if (!db.ok()) {
        return "no test database: " + rt::fileError();
    }
    if (!db.execute("USE `" + db.name() + "`")) {
        return "USE: " + rt::fileError();
    }
    for (const auto& statement : osnovnaBazaStatements()) {
        if (!db.execute(statement)) {
            return statement + "\n" + rt::fileError();
        }
    }
    K_ODBC = db.owner();
    K_BAZA = db.name();
    OTVORITABELE();
    return {};
}
