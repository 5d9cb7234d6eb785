/*
 * Builds the program's relayed road to the database server and passes the scenario's cuts on to
 * the relay. open must run first. It reads the server's port, starts a TcpProxy on it and writes a
 * relayed data source into the folder. It then points VOMAR_ODBC_DSN and VOMAR_LINK_PORT of this
 * process at that source. The other methods use the relay that open made.
 */
#include "server_link.h"

#include "tests/support/relayed_data_source.h"

#include <cstdlib>
#include <string>

namespace scenario {

std::string ServerLink::open(const std::string& folder) {
    const char* port = std::getenv("VOMAR_DB_PORT");
    const int serverPort = port == nullptr ? 0 : std::atoi(port);
    // atoi gives 0 for a missing, non-numeric or zero VOMAR_DB_PORT, so each of these ends here
    // before any relay starts.
    if (serverPort <= 0) {
        return "no data source of the server to relay (VOMAR_ODBC_DSN, VOMAR_DB_PORT, ODBCINI)";
    }
    relay_ = std::make_unique<testsupport::TcpProxy>(serverPort);
    if (!relay_->listening()) {
        return "the relay cannot listen on 127.0.0.1";
    }
    const auto relayed = testsupport::addRelayedDataSource(folder, relay_->port());
    // An empty name is how the relayed data source reports failure, and its problem text is
    // answered unchanged.
    if (relayed.name.empty()) {
        return relayed.problem;
    }
    ::setenv("VOMAR_ODBC_DSN", relayed.name.c_str(), 1);
    ::setenv("VOMAR_LINK_PORT", std::to_string(relay_->port()).c_str(), 1);
    return {};
}

void ServerLink::down() {
    relay_->cut();
}

void ServerLink::stop() {
    relay_->stop();
}

void ServerLink::up() {
    relay_->restore();
}

void ServerLink::losesReplyTo(const std::string& marker) {
    relay_->dropReplyToAndCut(marker);
}

void ServerLink::losesReplyAfter(const std::string& marker) {
    relay_->dropReplyAfterAndCut(marker);
}

} // namespace scenario
