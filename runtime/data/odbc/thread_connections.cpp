// The owner of the program's connections to the server: each thread holds, for each owner
// string, one connection that every table of the thread on that owner shares (and with it
// every statement of a transaction over them), and a second one for the reads of the latest
// state (Driver::latestHighest). A connection that is lost is made anew in place, so no table
// of the thread is ever left on another; nothing else makes or drops them.
#include "runtime/core/error.h"
#include "runtime/data/odbc/api.h"
#include "runtime/data/odbc/owner.h"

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

private:
    using ByOwner = std::map<std::string, std::shared_ptr<Connection>>;

    static std::shared_ptr<Connection> connectionOf(ByOwner& map, const std::string& owner,
                                                    bool readUncommitted) {
        if (auto it = map.find(owner); it != map.end()) {
            return it->second;
        }
        const auto parsed = parseOdbcOwner(owner);
        if (!parsed) {
            rt::setFileSystemError("IM002", "the table has no ODBC data source in its owner");
            return nullptr;
        }
        // Kept even when the server cannot be reached now: it connects at a later use, at
        // most once in a turn of the user, instead of at every table that opens.
        auto connection = Connection::lasting(odbcConnectionString(*parsed), readUncommitted);
        if (connection) {
            map.emplace(owner, connection);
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

} // namespace rt::data::odbc
