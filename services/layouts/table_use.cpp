#include "services/layouts/table_use.h"

#include "runtime/core/error.h"
#include "services/layouts/check_open.h"
#include "services/layouts/layout_upgrade.h"

namespace shell {

TableUse::TableUse(rt::data::TableBase& table, std::optional<std::uint8_t> create) : table_(table) {
    if (table_.used() == 0) {
        LOCUS_UPDATEFILE(table_);
        CHECKOPEN(table_, create);
    }
    ++table_.used();
}

TableUse::TableUse(rt::data::TableBase& table, std::optional<std::uint8_t> create, OpenOnly)
    : table_(table) {
    if (table_.used() == 0 && !table_.isOpen() && !table_.open()) {
        // A missing file that may be created is made empty at once: it has no older layout
        // to carry over.
        if (rt::errorCode() == rt::error::FileNotFound && create == 1) {
            table_.create();
        }
        CHECKOPEN(table_, create);
    }
    ++table_.used();
}

TableUse::~TableUse() {
    if (table_.used() > 0 && --table_.used() == 0) {
        table_.close();
    }
}

} // namespace shell
