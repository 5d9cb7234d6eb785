/*
 * A gtest fixture that skips its test when no database server is available. Otherwise it makes a
 * fresh test database, points the PERSON tables at it, creates and opens PERSON and HOLDER, and
 * closes every table of the thread before the database is dropped.
 */
#pragma once

// Each test gets a database of its own with the tables PERSON and HOLDER created and open.

#include "person_table.h"
#include "runtime/core/error.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

class SqlTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestDatabase::available()) {
            GTEST_SKIP() << "no database server in the environment (run through scripts/test)";
        }
        db_ = std::make_unique<TestDatabase>();
        ASSERT_TRUE(db_->ok()) << rt::errorText() << " " << rt::fileError();
        // These are assigned before the create and open calls below, so those calls work in this
        // test's own database.
        personDatabase() = db_->name();
        personOwner() = db_->owner();
        ASSERT_TRUE(PERSON.create()) << rt::fileError();
        ASSERT_TRUE(HOLDER.create()) << rt::fileError();
        ASSERT_TRUE(PERSON.open()) << rt::fileError();
        ASSERT_TRUE(HOLDER.open()) << rt::fileError();
    }

    void TearDown() override {
        // Tables are closed before db_ is reset, so no open table outlives the database it works
        // in.
        rt::data::TableBase::closeAllOnThisThread();
        db_.reset();
    }

    static void addPerson(std::int32_t id, const std::string& name, const std::string& code,
                          std::int32_t born = 0, std::int64_t oib = 0) {
        // Clearing first means fields not set here do not keep values from the row added before.
        PERSON.clear();
        PERSON->ID = id;
        PERSON->NAME = name;
        PERSON->CODE = code;
        PERSON->BORN = born;
        PERSON->OIB = rt::Decimal(oib);
        ASSERT_TRUE(PERSON.add()) << id << ": " << rt::errorCode() << " " << rt::fileError();
    }

    std::unique_ptr<TestDatabase> db_;
};
