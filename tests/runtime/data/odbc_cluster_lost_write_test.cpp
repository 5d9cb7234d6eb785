// A single write whose reply is lost on a node of the cluster, after which the station goes on on
// another node of its list: the write is not written a second time. The session left on the
// first node cannot be seen ended from the second, so the write may still land (or has landed,
// and the second node may not have applied it yet): the station is told "not known" and the row
// is stored once. Runs on the tests' Galera cluster (scripts/galera start); skipped without one.
#include "person_table.h"
#include "runtime/core/error.h"
#include "runtime/data/connection_failure.h"
#include "runtime/data/odbc/api.h"
#include "runtime/data/odbc/connection_timeouts.h"
#include "runtime/data/odbc/server_hosts.h"
#include "runtime/data/odbc/table_driver.h"
#include "tests/support/galera_cluster.h"
#include "tests/support/tcp_proxy.h"
#include "tests/support/test_database.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using namespace std::chrono_literals;
using testsupport::GaleraCluster;

// The environment variables the cluster's data sources replace for the test.
constexpr const char* replacedSettings[] = {"ODBCINI", "VOMAR_ODBC_DSN", "VOMAR_DB_USER",
                                            "VOMAR_DB_PASSWORD"};

class ClusterLostWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string why = cluster_.unavailable();
        if (!why.empty()) {
            GTEST_SKIP() << why;
        }
        for (const char* name : replacedSettings) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value == nullptr ? std::string() : std::string(value));
        }
        cluster_.useDataSources(1);
        db_ = std::make_unique<TestDatabase>();
        ASSERT_TRUE(db_->ok()) << rt::fileError();
        // The station's list: node 1 through a relay, then node 2.
        relay_ = std::make_unique<testsupport::TcpProxy>(std::stoi(cluster_.port(1)));
        ASSERT_TRUE(relay_->listening());
        rt::data::odbc::setServerHosts("127.0.0.1:" + std::to_string(relay_->port()) +
                                       ",127.0.0.1:" + cluster_.port(2));
        rt::data::odbc::setConnectionTimeouts(rt::data::odbc::ConnectionTimeouts{3s, 3s, 3s});
        personDatabase() = db_->name();
        personOwner() = cluster_.owner(GaleraCluster::dataSource(1), db_->name());
        ASSERT_TRUE(NUMBERED.create()) << rt::fileError();
        ASSERT_TRUE(NUMBERED.open()) << rt::fileError();
    }

    void TearDown() override {
        rt::data::TableBase::closeAllOnThisThread();
        rt::data::odbc::setServerHosts("");
        rt::data::odbc::setConnectionTimeouts(savedTimeouts_);
        if (relay_) {
            relay_->restore();
        }
        db_.reset();
        for (const auto& [name, value] : saved_) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
    }

    // What node `node` holds, once it has applied everything the cluster ordered before.
    std::string onNode(int node, const std::string& query) const {
        return cluster_.ask(node, "SET SESSION wsrep_sync_wait = 1; " + query);
    }

    GaleraCluster cluster_{VOMAR_SOURCE_DIR};
    std::vector<std::pair<std::string, std::string>> saved_;
    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<testsupport::TcpProxy> relay_;
    rt::data::odbc::ConnectionTimeouts savedTimeouts_ = rt::data::odbc::connectionTimeouts();
};

TEST_F(ClusterLostWriteTest, ASingleWriteWhoseReplyIsLostIsNotWrittenAgainOnTheNextNode) {
    NUMBERED.clear();
    NUMBERED->TEXT = "Prvi";
    ASSERT_TRUE(NUMBERED.add()) << rt::fileError();
    const auto* driver = dynamic_cast<const rt::data::odbc::TableDriver*>(NUMBERED.driver());
    ASSERT_NE(driver, nullptr);
    const std::uint64_t generation = driver->connection()->generation();
    // The INSERT reaches node 1, which stores the row; its reply is thrown away and node 1's
    // place stops answering: the station goes on on node 2.
    relay_->dropReplyToAndStop("Jednom");
    NUMBERED.clear();
    NUMBERED->TEXT = "Jednom";
    const bool added = NUMBERED.add();
    const int code = rt::errorCode();
    const std::string fileCode = rt::fileErrorCode();
    EXPECT_TRUE(relay_->replyDropped());
    EXPECT_EQ(driver->connection()->generation(), generation + 1) << "made anew once";
    EXPECT_TRUE(driver->connection()->abandonedMayRun())
        << "the session left on node 1 cannot be seen ended from node 2";
    EXPECT_FALSE(added) << "a write that may have landed is not told saved nor written again";
    EXPECT_TRUE(rt::data::commitOutcomeUnknown(code, fileCode)) << code << " " << fileCode;
    const std::string table = "`" + db_->name() + "`.numbered";
    for (int node = 1; node <= 3; ++node) {
        EXPECT_EQ(onNode(node, "SELECT COUNT(*) FROM " + table + " WHERE text = 'Jednom'"), "1")
            << "node " << node;
        EXPECT_EQ(onNode(node, "SELECT COUNT(*) FROM " + table), "2") << "node " << node;
    }
    // The station's next reads go to node 2.
    NUMBERED.clear();
    NUMBERED->TEXT = "Drugi";
    EXPECT_TRUE(NUMBERED.add()) << rt::fileError();
    EXPECT_EQ(onNode(2, "SELECT COUNT(*) FROM " + table), "3");
}

} // namespace
