#pragma once

// The driver of the runtime's native single-file tables, on SQLite.
//
// Files. The declared name names the file in the current folder (or in the folder it gives);
// the driver adds ".db" (local_path.h): "KOR" lies in KOR.db. "File.upg\!Version" is the table
// Version inside File.upg.db; a name without "\!" is the file's only table, "records". The
// layout of the table in the file is told in schema.h.
//
// Opening checks the file against the declaration:
//   2  the file, or the table in it, does not exist
//   32 another open of the file in this process denies the access asked for, or denies the
//      access it holds to others (the open mode's sharing nibble), or SQLite finds it locked
//   36 the file is no SQLite file, or is damaged
//   46 a key's index is missing or differs from the declaration (buildKeys() makes them anew)
//   47 the table's columns differ from the declared fields
//   52 already open through this driver
// The driver option "Recover=N" (send) makes the next open wait up to N seconds for a lock
// held elsewhere and check the file, rebuilding its indexes when the check finds them
// damaged. SQLite itself finishes or rolls back what an ended process left half written.
//
// Rows. Every row has a row id, its position; record order is row id order. Keys are
// indexes; a key's order is the order of its components, then the row id. Reads never keep
// a read transaction open between calls, so other threads and processes may write meanwhile
// and every read sees the rows as they are now. The change watch is always on: put and
// erase fail with 89 when the row in the file no longer holds what this driver read (or
// wrote) last, including when another thread or process has deleted it.
//
// Transactions span every table of the same file on the calling thread (one connection).
// stream() opens one transaction for a run of writes, flush() commits it.

#include "runtime/data/driver.h"

#include <memory>

namespace rt::data {

std::unique_ptr<Driver> makeNativeDriver(DriverContext context);

} // namespace rt::data
