// The station of the connection-fault tests: the program's tables reach a database of the
// test's own through a relay that cuts, freezes or drops a reply, and another station reaches
// the same database straight, with the program's usual timeouts.
#pragma once

#include "person_table.h"
#include "runtime/core/error.h"
#include "runtime/data/odbc/api.h"
#include "runtime/data/odbc/connection_timeouts.h"
#include "runtime/data/odbc/owner.h"
#include "runtime/data/odbc/table_driver.h"
#include "runtime/data/transaction.h"
#include "tests/support/lock_waits.h"
#include "tests/support/relayed_server.h"
#include "tests/support/test_database.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using namespace std::chrono_literals;
using rt::data::odbc::ConnectionTimeouts;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// The connection a table's statements go through.
[[maybe_unused]] const rt::data::odbc::Connection* connectionOf(const rt::data::TableBase& table) {
    const auto* driver = dynamic_cast<const rt::data::odbc::TableDriver*>(table.driver());
    return driver == nullptr ? nullptr : driver->connection().get();
}

class ConnectionFaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestDatabase::available() || environment("VOMAR_DB_PORT").empty()) {
            GTEST_SKIP() << "no database server in the environment (run through scripts/test)";
        }
        db_ = std::make_unique<TestDatabase>();
        ASSERT_TRUE(db_->ok()) << rt::fileError();
        // The other station: straight to the server, with the program's usual timeouts.
        other_ = rt::data::odbc::Connection::connect(
            rt::data::odbcConnectionString(*rt::data::parseOdbcOwner(db_->owner())));
        ASSERT_TRUE(other_) << rt::fileError();
        relayed_ = std::make_unique<testsupport::RelayedServer>();
        ASSERT_TRUE(relayed_->ready()) << relayed_->problem();
        relay_ = &relayed_->relay();
        // This station: through the relay, with timeouts short enough for a test.
        rt::data::odbc::setConnectionTimeouts(ConnectionTimeouts{3s, 3s, 3s});
        personDatabase() = db_->name();
        personOwner() = relayed_->owner(db_->name());
        ASSERT_TRUE(PERSON.create()) << rt::fileError();
        ASSERT_TRUE(HOLDER.create()) << rt::fileError();
        ASSERT_TRUE(PERSON.open()) << rt::fileError();
    }

    void TearDown() override {
        rt::data::rollback();
        rt::data::TableBase::closeAllOnThisThread();
        rt::data::odbc::setConnectionTimeouts(saved_);
        other_.reset();
        relayed_.reset();
        db_.reset();
    }

    static void fillPerson(std::int32_t id, const std::string& name, const std::string& code) {
        PERSON.clear();
        PERSON->ID = id;
        PERSON->NAME = name;
        PERSON->CODE = code;
    }

    // One cell as the test's own road to the server sees it.
    std::string seen(const std::string& sql) {
        const auto rows = db_->rows(sql);
        return rows.empty() || rows[0].empty() ? std::string("none") : rows[0][0];
    }

    std::string personCount(const std::string& where = "1=1") {
        return seen("SELECT COUNT(*) FROM `" + db_->name() + "`.person WHERE " + where);
    }

    // The barrier of two stations: returns once a transaction of the server waits for a row
    // lock (another station's statement has met a row this station holds). The bound only
    // ends a test whose other station never came.
    bool someoneWaitsForALock() {
        const auto bound = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < bound) {
            if (testsupport::lockWaitIn(db_->name())) {
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<TestDatabase> db_;
    std::shared_ptr<rt::data::odbc::Connection> other_;
    std::unique_ptr<testsupport::RelayedServer> relayed_;
    testsupport::TcpProxy* relay_ = nullptr;
    ConnectionTimeouts saved_ = rt::data::odbc::connectionTimeouts();
};

} // namespace
