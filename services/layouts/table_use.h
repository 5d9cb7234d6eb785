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
    // Without the layout upgrade: the first user only opens the file, through the open-check
    // when it does not open at once (local files that a window opens through CHECKOPEN
    // alone); a missing file is created empty when `create` is 1.
    struct OpenOnly {};
    TableUse(rt::data::TableBase& table, std::optional<std::uint8_t> create, OpenOnly);
    ~TableUse();
    TableUse(const TableUse&) = delete;
    TableUse& operator=(const TableUse&) = delete;

private:
    rt::data::TableBase& table_;
};

} // namespace shell
