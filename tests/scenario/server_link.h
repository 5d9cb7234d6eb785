#pragma once

// The program's road to the database server in a scenario that cuts it (`server down`,
// `server up`, `server loses reply to TEXT`, `server loses reply after TEXT`): the program connects
// through a relay of the runner's own, over TCP, by an ODBC data source that the runner writes into
// the working folder. The scenario's `sql` and `query` keep their own road to the server, so a
// scenario can look at the database while the program cannot reach it.

#include "tests/support/tcp_proxy.h"

#include <memory>
#include <string>

namespace scenario {

class ServerLink {
public:
    // Starts the relay and points the program at it: a copy of the ODBC data sources (the
    // file ODBCINI names) in `folder` with a data source of the relay's own, which
    // VOMAR_ODBC_DSN and ODBCINI of this process then name; VOMAR_LINK_PORT names the relay's
    // port. Answers "" or what failed.
    std::string open(const std::string& folder);

    // Cuts the program off the server (every connection dropped, new ones refused), or lets it
    // through again.
    void down();
    // Cuts it off as a server whose process has ended: every connection dropped, and the
    // link's port refuses new ones.
    void stop();
    void up();
    // The next request of the program that holds `marker` reaches the server; its reply is
    // lost and the program is cut off the server, as by down(), until up().
    void losesReplyTo(const std::string& marker);
    // The same for the request that follows the next one holding `marker` on its connection:
    // the run of a statement prepared with that text.
    void losesReplyAfter(const std::string& marker);

private:
    std::unique_ptr<testsupport::TcpProxy> relay_;
};

} // namespace scenario
