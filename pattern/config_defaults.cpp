#include "pattern/config_defaults.h"

#include "pattern/record_image.h"
#include "runtime/core/text.h"
#include "runtime/data/table.h"
#include "services/donor_rules/referential_integrity.h"

#include <algorithm>
#include <stdexcept>

namespace pattern {

namespace {

std::string firstFieldOfKey(const rt::data::TableDeclaration& decl, std::size_t key) {
    const auto& components = decl.keys.at(key).components;
    if (components.empty()) {
        throw std::out_of_range("the key " + decl.keys.at(key).name + " has no fields");
    }
    return decl.fields.at(components.front().field).name;
}

std::size_t keyStartingWith(const rt::data::TableDeclaration& decl, std::string_view field) {
    const std::size_t index = decl.fieldIndex(field);
    for (std::size_t k = 0; k < decl.keys.size(); ++k) {
        const auto& components = decl.keys[k].components;
        if (!components.empty() && components.front().field == index) {
            return k;
        }
    }
    throw std::out_of_range("the table " + decl.label + " has no key on " + std::string(field));
}

// Whether a unique key of the table holds other fields than the number field alone: a row
// reserved with the caller's values could then collide with a row already stored.
bool uniqueBesidesNumber(const rt::data::TableDeclaration& decl, std::string_view numberField) {
    const std::size_t number = decl.fieldIndex(numberField);
    return std::any_of(decl.keys.begin(), decl.keys.end(), [&](const rt::data::KeyDeclaration& k) {
        return k.unique && std::any_of(k.components.begin(), k.components.end(),
                                       [&](const auto& c) { return c.field != number; });
    });
}

// A new row added on save has no number until then (0): its entry shows it blank.
void showNoNumberAsBlank(FormConfig& config) {
    for (FormField& field : config.fields) {
        if (field.field == config.numberField && !field.picture.empty() &&
            field.picture.back() != 'b' && field.picture.back() != 'B') {
            field.picture += 'b';
        }
    }
}

} // namespace

std::string lowerCaseLabel(const rt::data::TableBase& table) {
    std::string text = table.label();
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

void completeBrowseConfig(BrowseConfig& config) {
    const auto& decl = config.table->declaration();
    if (config.tableText.empty()) {
        config.tableText = lowerCaseLabel(*config.table);
    }
    for (auto& order : config.orders) {
        if (order.locator != LocatorKind::None && rt::isBlank(order.locatorField)) {
            order.locatorField = firstFieldOfKey(decl, order.key);
        }
    }
    if (config.headerSort) {
        for (auto& column : config.columns) {
            if (rt::isBlank(column.sortField)) {
                column.sortField = column.field;
            }
        }
    }
}

void completeFormConfig(FormConfig& config) {
    rt::data::TableBase& table = *config.table;
    if (config.tableText.empty()) {
        config.tableText = lowerCaseLabel(table);
    }
    if (!config.numberKey) {
        config.numberKey = rt::isBlank(config.numberField)
                               ? 0
                               : keyStartingWith(table.declaration(), config.numberField);
    }
    if (config.reservation == Reservation::AtOpen && !rt::isBlank(config.numberField) &&
        uniqueBesidesNumber(table.declaration(), config.numberField)) {
        config.reservation = Reservation::NumberOnSave;
    }
    if (config.reservation == Reservation::NumberOnSave) {
        showNoNumberAsBlank(config);
    }
    IntegrityProcedures& ri = config.integrity;
    if (!ri.snapshot) {
        ri.snapshot = [&table] { RISNAP(table); };
    }
    if (!ri.update) {
        ri.update = [&table](std::uint8_t fromForm) { return RIUPDATE(table, fromForm); };
    }
    if (!ri.remove) {
        ri.remove = [&table] { return RIDELETE(table); };
    }
}

} // namespace pattern
