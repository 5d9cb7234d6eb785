#pragma once

// The tables a list or form window opens: its own, then the others it names, each counted
// in its thread's use counter for as long as the window lives.

#include "pattern/browse_config.h"
#include "services/layouts/table_use.h"

#include <memory>
#include <optional>
#include <vector>

namespace pattern {

using TableUses = std::vector<std::unique_ptr<shell::TableUse>>;

TableUses openWindowTables(rt::data::TableBase& table, std::optional<std::uint8_t> create,
                           const std::vector<WindowTable>& others);

} // namespace pattern
