#pragma once

// Telling a failure to reach the database server from the failures of a table: code that
// would otherwise take a failed open for a table of an older layout asks this first.

namespace rt::data {

// Whether the calling thread's last error says that the database server cannot be reached:
// no connection could be made (no such data source, server down, access or database refused)
// or the connection there was has been lost.
bool connectionFailed();

} // namespace rt::data
