#pragma once

// The tests' database server reached through a relay that the test cuts, freezes or makes drop
// a reply (tcp_proxy.h), by a data source of its own (relayed_data_source.h) in a folder that
// goes with it; ODBCINI is set back at the end. The test's direct road stays as it was.
//
//   RelayedServer relayed;
//   ASSERT_TRUE(relayed.ready()) << relayed.problem();
//   K_ODBC = relayed.owner(db->name());
//   relayed.relay().cut();

#include "tests/support/relayed_data_source.h"
#include "tests/support/tcp_proxy.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace testsupport {

class RelayedServer {
public:
    RelayedServer() {
        const char* port = std::getenv("VOMAR_DB_PORT");
        if (port == nullptr || std::atoi(port) <= 0) {
            problem_ = "no server port (VOMAR_DB_PORT)";
            return;
        }
        relay_ = std::make_unique<TcpProxy>(std::atoi(port));
        char folder[] = "/tmp/vomar-relay-XXXXXX";
        if (!relay_->listening() || ::mkdtemp(folder) == nullptr) {
            problem_ = "the relay cannot listen on 127.0.0.1 or has no folder";
            return;
        }
        folder_ = folder;
        odbcIni_ = variable("ODBCINI");
        const RelayedDataSource source = addRelayedDataSource(folder_, relay_->port());
        dataSource_ = source.name;
        problem_ = source.problem;
    }

    ~RelayedServer() {
        if (relay_) {
            relay_->restore();
        }
        if (!folder_.empty()) {
            ::setenv("ODBCINI", odbcIni_.c_str(), 1);
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }

    RelayedServer(const RelayedServer&) = delete;
    RelayedServer& operator=(const RelayedServer&) = delete;

    bool ready() const { return !dataSource_.empty(); }
    const std::string& problem() const { return problem_; }
    TcpProxy& relay() { return *relay_; }

    // The owner string of the database through the relay.
    std::string owner(const std::string& database) const {
        return dataSource_ + "," + variable("VOMAR_DB_USER") + "," + variable("VOMAR_DB_PASSWORD") +
               ",database=" + database;
    }

private:
    static std::string variable(const char* name) {
        const char* value = std::getenv(name);
        return value == nullptr ? std::string() : std::string(value);
    }

    std::unique_ptr<TcpProxy> relay_;
    std::string folder_;
    std::string odbcIni_;
    std::string dataSource_;
    std::string problem_;
};

} // namespace testsupport
