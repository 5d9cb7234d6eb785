/*
 * Builds the window's table uses in opening order, with its own table first, so that releasing
 * them from the back reverses that order.
 */
#include "pattern/window_tables.h"

namespace pattern {

TableUses openWindowTables(rt::data::TableBase& table, std::optional<std::uint8_t> create,
                           const std::vector<WindowTable>& others) {
    TableUses uses;
    uses.push_back(std::make_unique<shell::TableUse>(table, create));
    for (const auto& other : others) {
        uses.push_back(std::make_unique<shell::TableUse>(*other.table, other.create));
    }
    return uses;
}

} // namespace pattern
