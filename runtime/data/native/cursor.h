#pragma once

// Sequences over a native file. Record order and key orders are read from SQLite one row at
// a time, each read starting from the place of the row read before, so that no read
// transaction stays open and rows added or removed meanwhile are seen. Other orders (order
// expressions of views) are evaluated in memory over the rows as they were when the
// sequence started. Filters are evaluated in memory in both cases.

#include "runtime/data/driver.h"

#include <memory>

namespace rt::data::native {

class NativeDriver;

std::unique_ptr<Cursor> makeNativeCursor(NativeDriver& driver, const CursorSpec& spec);

} // namespace rt::data::native
