#pragma once

// A fresh database made by the base script, with every table bound to it on this thread.

#include "runtime/core/error.h"
#include "runtime/data/table.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/datamodel/schema_script.h"
#include "tests/support/base_schema_database.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class ShellDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestDatabase::available()) {
            GTEST_SKIP() << "no database server in the environment (run through scripts/test)";
        }
        db_ = std::make_unique<TestDatabase>();
        const std::string failed = loadBaseSchemaAndBindTables(*db_);
        ASSERT_TRUE(failed.empty()) << failed;
        ASSERT_TRUE(QXSELECT.open()) << rt::fileError();
    }

    void TearDown() override {
        rt::data::TableBase::closeAllOnThisThread();
        db_.reset();
    }

    // The first column of every row of a query.
    std::vector<std::string> column(const std::string& sql) {
        std::vector<std::string> values;
        EXPECT_TRUE(QXSELECT.sql(sql)) << sql << ": " << rt::fileError();
        while (QXSELECT.next()) {
            values.push_back(QXSELECT->P1.clipped());
        }
        return values;
    }

    std::unique_ptr<TestDatabase> db_;
};
