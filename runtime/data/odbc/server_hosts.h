// The servers that the program's connections go to, for the whole process: the data source's
// own server, or a list of servers given in the settings, tried in their order.
#pragma once

#include <string>
#include <string_view>

namespace rt::data::odbc {

// The servers as "host:port,host:port" in their order; empty: the data source's own server.
// Applies to the connections made from now on.
void setServerHosts(std::string hosts);
std::string serverHosts();

// The beginning of a connection string that reaches the data source `dataSource` on the
// servers `hosts` ("host:port,..."): the driver goes to the first server of the list that
// answers (its own host list). The data source's driver and its settings are taken, but not
// its server, port or local socket (a socket would be used whatever the list says), and the
// connection goes over the network. Every value is braced, so no value adds an attribute;
// with `hideSecrets` a password the data source holds shows as "***" (for messages).
// "DSN={dataSource};" when `hosts` is empty or the data source cannot be read.
std::string dataSourceAttributes(std::string_view dataSource, std::string_view hosts,
                                 bool hideSecrets = false);

// Whether a connection string made by dataSourceAttributes goes to a list of servers.
bool goesToServerList(std::string_view connectionString);

} // namespace rt::data::odbc
