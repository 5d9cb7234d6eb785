// The owner of the program's connections to the server: each thread holds, for each owner
// string, one connection that every table of the thread on that owner shares (and with it
// every statement of a transaction over them), and a second one for the reads of the latest
// state (Driver::latestHighest). A connection that is lost is made anew in place, so no table
// of the thread is ever left on another; nothing else makes them.
//
// When the servers change (a list typed in the server settings, see server_hosts.h), the
// thread no longer owns a connection made for the former ones: one that nothing else holds is
// closed at once; one that tables of the thread hold lives on as theirs alone, so it closes when
// the last of them lets it go (the tables' own release, no walk over this map). Until then the
// thread's new tables join it, so that a transaction never spans two servers. The calling
// thread lets its former connections go when it takes the new servers; any other thread when it
// next asks for a connection. Nothing here runs from a destructor of another thread-local, and
// this map's own end at the thread's end only lets its connections go.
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

    void letFormerGo() {
        const std::uint64_t servers = serverHostsGeneration();
        letFormerGo(main_, servers);
        letFormerGo(latest_, servers);
    }

private:
    struct Kept {
        std::shared_ptr<Connection> owned; // none once its servers are former ones
        std::weak_ptr<Connection> known;   // a former one, while its tables hold it
        std::uint64_t servers = 0;         // the servers' generation it was made for
    };
    using ByOwner = std::map<std::string, Kept>;

    static void letFormerGo(ByOwner& map, std::uint64_t servers) {
        for (auto it = map.begin(); it != map.end();) {
            Kept& kept = it->second;
            if (kept.owned && kept.servers != servers) {
                // A connection in a transaction that no table holds any more stays owned: its
                // end is left to the transaction's.
                const bool unused = kept.owned.use_count() == 1;
                if (unused && kept.owned->inTransaction()) {
                    ++it;
                    continue;
                }
                kept.known = kept.owned;
                kept.owned.reset(); // closed here when nothing else held it
            }
            it = !kept.owned && kept.known.expired() ? map.erase(it) : std::next(it);
        }
    }

    std::shared_ptr<Connection> connectionOf(ByOwner& map, const std::string& owner,
                                             bool readUncommitted) {
        letFormerGo(map, serverHostsGeneration());
        if (auto it = map.find(owner); it != map.end()) {
            if (it->second.owned) {
                return it->second.owned;
            }
            // A former one that tables of the thread still hold: they and the new ones share it.
            return it->second.known.lock();
        }
        const auto parsed = parseOdbcOwner(owner);
        if (!parsed) {
            rt::setFileSystemError("IM002", "the table has no ODBC data source in its owner");
            return nullptr;
        }
        // Kept even when the server cannot be reached now: it connects at a later use, at
        // most once in a turn of the user, instead of at every table that opens.
        const std::uint64_t servers = serverHostsGeneration();
        auto connection = Connection::lasting(odbcConnectionString(*parsed), readUncommitted);
        if (connection) {
            map.insert_or_assign(owner, Kept{connection, {}, servers});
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

void letFormerConnectionsGo() {
    threadConnections.letFormerGo();
}

} // namespace rt::data::odbc
