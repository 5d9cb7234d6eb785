// The servers that the program's connections go to, for the whole process: the data source's
// own server, or a list of servers given in the settings, tried in their order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt::data::odbc {

// The servers as "host:port,host:port" in their order; empty: the data source's own server.
// Applies to the connections made from now on; a thread's connections made for the former
// servers are let go as soon as none of its tables uses them (see letFormerConnectionsGo).
void setServerHosts(std::string hosts);
std::string serverHosts();
// Counts the changes of the servers: a connection made under another count was made for
// servers that the program no longer goes to.
std::uint64_t serverHostsGeneration();

// The beginning of a connection string that reaches the data source `dataSource` on the
// servers `hosts` ("host:port,..."), tried in their order (see oneServerEach). The data
// source's driver and its settings are taken, but not its server, port or local socket (a
// socket would be used whatever the list says), and the connection goes over the network.
// Every value is braced, so no value adds an attribute; with `hideSecrets` a password the data
// source holds shows as "***" (for messages). With `hosts` empty, a data source whose own
// server is a list of servers gives the same for its list; "DSN={dataSource};" for one that
// names one server, and when the data source cannot be read.
std::string dataSourceAttributes(std::string_view dataSource, std::string_view hosts,
                                 bool hideSecrets = false);

// Whether a connection string made by dataSourceAttributes goes to a list of servers.
bool goesToServerList(std::string_view connectionString);

// The connection strings that reach each server of such a list by itself, in the list's order:
// the string with its list cut to one server ("host:port," as the driver reads a list of one).
// Empty when the string goes to no list.
std::vector<std::string> oneServerEach(std::string_view connectionString);

} // namespace rt::data::odbc
