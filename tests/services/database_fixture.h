#pragma once

// A database of its own made by the base script, with every table bound to it, a temporary
// current folder (for the version file) and the headless backend. Rows are checked through
// the test thread's own connection.

#include "procedure_runner.h"
#include "runtime/core/error.h"
#include "runtime/data/field_access.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/datamodel/schema_script.h"
#include "services/layouts/check_open.h"
#include "services/layouts/layout_upgrade.h"
#include "temporary_folder.h"
#include "tests/support/base_schema_database.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace services_test {

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestDatabase::available()) {
            GTEST_SKIP() << "no database server in the environment (run through scripts/test)";
        }
        db = std::make_unique<TestDatabase>();
        const std::string failed = loadBaseSchemaAndBindTables(*db);
        ASSERT_TRUE(failed.empty()) << failed;
    }

    void TearDown() override {
        rt::data::TableBase::closeAllOnThisThread();
        db.reset();
    }

    // Runs statements as another connection (the test's administrator).
    void sql(const std::string& statement) {
        ASSERT_TRUE(db->execute(statement)) << statement << "\n" << rt::fileError();
    }

    // The rows of a query, each as its first `columns` texts, read on the test thread.
    std::vector<std::vector<std::string>> rows(const std::string& query, int columns) {
        std::vector<std::vector<std::string>> out;
        if (!QXSELECT.isOpen()) {
            EXPECT_TRUE(QXSELECT.open()) << rt::fileError();
        }
        EXPECT_TRUE(QXSELECT.sql(query)) << query << ": " << rt::fileError();
        const auto& declaration = qxselectDeclaration();
        while (QXSELECT.next()) {
            std::vector<std::string> row;
            for (int i = 0; i < columns; ++i) {
                row.push_back(rt::data::fieldText(declaration.fields[static_cast<std::size_t>(i)],
                                                  QXSELECT.recordBytes()));
            }
            out.push_back(row);
        }
        return out;
    }

    std::string value(const std::string& query) {
        const auto found = rows(query, 1);
        return found.empty() ? std::string("<no row>") : found.front().front();
    }

    TemporaryCurrentFolder folder;
    std::unique_ptr<TestDatabase> db;
    ProcedureRunner runner;
};

// Opens a table as a window does: upgrade check and open-check on first use, then the use
// counter raised.
inline void openAsAWindow(rt::data::TableBase& table) {
    if (table.used() == 0) {
        LOCUS_UPDATEFILE(table);
        CHECKOPEN(table, 1);
    }
    ++table.used();
}

} // namespace services_test
