#pragma once

// The servers of the settings (K:Host): one, or a list of "host" or "host:port" items separated
// by commas, the first the server written to, the others standbys that a station goes on with
// when the first does not answer. An item without its port takes K:Port.
//
//   serverHostList("db1, db2:3307", 3306) -> "db1:3306,db2:3307"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

// The list as "host:port,host:port"; nullopt when there is no item, or an item is not a host
// name, an IPv4 address or a bracketed IPv6 address, with an optional port from 1 to 65535.
// Blanks around items and empty items are passed over.
std::optional<std::string> serverHostList(std::string_view hosts, std::int32_t port);

// How many servers a list made by serverHostList names.
std::size_t serverHostCount(std::string_view list);

// The --host of the command-line client and the archiving scripts (beside --port=K_PORT): one
// server without a port of its own as typed; else the list, a single "host:port" with a comma
// after it (the client library reads a port in the host only from a list); K_HOST as typed
// when it is no list.
std::string settingsHostList();

// Hands the servers of K_HOST and K_PORT to the program's connections made from now on: a
// list of more than one server takes the place of the data source's own server; one server
// (or none) leaves the data source's.
void applyServerHosts();

} // namespace shell
