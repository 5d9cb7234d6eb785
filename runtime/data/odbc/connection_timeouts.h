// How long the program's connections wait for the server, for the whole process.
#pragma once

#include <chrono>
#include <string>

namespace rt::data::odbc {

struct ConnectionTimeouts {
    // To make a connection: a host that does not answer is given up after this.
    std::chrono::seconds login{10};
    // How long the program waits for a reply before it asks whether the server still works on
    // the statement (runtime/data/odbc/session_watch.h): a server or network that no longer
    // answers ends in a lost connection after this and at most `login` more, a server at work
    // is waited for. Also the limit of each write on the network (0: no limit, no watch).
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

// The connection string's additions for the network timeouts (";READ_TIMEOUT=..;..."). Without
// `readLimit` a reply is awaited without limit (a connection whose waits the session watch
// looks after, runtime/data/odbc/session_watch.h); writes keep theirs.
std::string timeoutAttributes(const ConnectionTimeouts& timeouts, bool readLimit = true);

} // namespace rt::data::odbc
