#pragma once

// A window's use of a table on its thread: the first user on the thread runs the layout
// upgrade and opens the table through the open-check, every user raises the thread's use
// counter, and the last one to leave closes the table.
//
//   shell::TableUse users(LOZINKE);   // open while the window lives

#include "runtime/data/table.h"

#include <cstdint>
#include <optional>

namespace shell {

class TableUse {
public:
    explicit TableUse(rt::data::TableBase& table,
                      std::optional<std::uint8_t> create = std::nullopt);
    ~TableUse();
    TableUse(const TableUse&) = delete;
    TableUse& operator=(const TableUse&) = delete;

private:
    rt::data::TableBase& table_;
};

} // namespace shell
