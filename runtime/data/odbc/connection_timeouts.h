// How long the program's connections wait for the server, for the whole process.
#pragma once

#include <chrono>
#include <string>

namespace rt::data::odbc {

struct ConnectionTimeouts {
    // To make a connection: a host that does not answer is given up after this.
    std::chrono::seconds login{10};
    // For each read or write on the network while a statement runs: a server or network that
    // stops answering mid-statement ends in a lost connection after this (0: no limit).
    std::chrono::seconds reply{20};
    // The server ends a session whose open transaction waits this long for its program (a
    // station gone silent), which frees that transaction's locks (0: the server's own).
    std::chrono::seconds idleInTransaction{60};
};

// Applies to the connections made from now on (and, for idleInTransaction, to transactions
// begun from now on). Until it is called, the reply timeout is 0: the program sets its
// timeouts from its settings when it starts (shell/server_settings.h).
void setConnectionTimeouts(const ConnectionTimeouts& timeouts);
ConnectionTimeouts connectionTimeouts();

// The connection string's additions for the network timeouts (";READ_TIMEOUT=..;...").
std::string timeoutAttributes(const ConnectionTimeouts& timeouts);

} // namespace rt::data::odbc
