// The owner of the program's connections to the server: each thread holds, for each owner
// string, one connection that every table of the thread on that owner shares (and with it
// every statement of a transaction over them), and a second one for the reads of the latest
// state (Driver::latestHighest). A connection that is lost is made anew in place, so no table
// of the thread is ever left on another; nothing else makes them.
//
// When the servers change (a list typed in the server settings, see server_hosts.h), a
// connection made for the former ones is closed as soon as no table of its thread uses it:
// at the next table of the thread that closes or asks for a connection. A table open on it
// until then stays on it, so that a transaction never spans two servers.
#include "runtime/core/error.h"
#include "runtime/data/odbc/api.h"
#include "runtime/data/odbc/owner.h"
#include "runtime/data/odbc/server_hosts.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace rt::data::odbc {

namespace {

class ThreadConnections {
public:
    std::shared_ptr<Connection> main(const std::string& owner) {
        return connectionOf(main_, owner, false);
    }
    std::shared_ptr<Connection> latest(const std::string& owner) {
        return connectionOf(latest_, owner, true);
    }

    // Closes the connections made for former servers that nothing but this holds.
    void releaseFormer() {
        const std::uint64_t now = serverHostsGeneration();
        releaseFormer(main_, now);
        releaseFormer(latest_, now);
    }

private:
    struct Kept {
        std::shared_ptr<Connection> connection;
        std::uint64_t generation = 0; // of the servers it was made for
    };
    using ByOwner = std::map<std::string, Kept>;

    static void releaseFormer(ByOwner& map, std::uint64_t now) {
        for (auto it = map.begin(); it != map.end();) {
            const bool former = it->second.generation != now;
            const bool unused = it->second.connection.use_count() == 1;
            it = former && unused && !it->second.connection->inTransaction() ? map.erase(it)
                                                                             : std::next(it);
        }
    }

    std::shared_ptr<Connection> connectionOf(ByOwner& map, const std::string& owner,
                                             bool readUncommitted) {
        releaseFormer();
        if (auto it = map.find(owner); it != map.end()) {
            return it->second.connection;
        }
        const auto parsed = parseOdbcOwner(owner);
        if (!parsed) {
            rt::setFileSystemError("IM002", "the table has no ODBC data source in its owner");
            return nullptr;
        }
        // Kept even when the server cannot be reached now: it connects at a later use, at
        // most once in a turn of the user, instead of at every table that opens.
        const std::uint64_t generation = serverHostsGeneration();
        auto connection = Connection::lasting(odbcConnectionString(*parsed), readUncommitted);
        if (connection) {
            map.emplace(owner, Kept{connection, generation});
        }
        return connection;
    }

    ByOwner main_;
    ByOwner latest_;
};

thread_local ThreadConnections threadConnections;

} // namespace

std::shared_ptr<Connection> threadConnection(const std::string& owner) {
    return threadConnections.main(owner);
}

std::shared_ptr<Connection> threadLatestConnection(const std::string& owner) {
    return threadConnections.latest(owner);
}

void releaseFormerConnections() {
    threadConnections.releaseFormer();
}

} // namespace rt::data::odbc
