#pragma once

// An ODBC data source that reaches the tests' database server through a relay of the test's
// own (tests/support/tcp_proxy.h): a copy of the data sources that ODBCINI names, with one
// more, "<VOMAR_ODBC_DSN>_relayed_<port>", at 127.0.0.1 and the relay's port; ODBCINI of this
// process then names the copy. VOMAR_ODBC_DSN is left as it is, so the test keeps its direct road.

#include <string>

namespace testsupport {

struct RelayedDataSource {
    std::string name;    // the relayed data source; empty when it could not be made
    std::string problem; // what failed
};

RelayedDataSource addRelayedDataSource(const std::string& folder, int relayPort);

} // namespace testsupport
