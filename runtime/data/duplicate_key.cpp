/*
 * Pulls the clashing key's name out of a server's duplicate-key error text and maps that name to
 * one of the table's declared keys.
 */
#include "runtime/data/duplicate_key.h"

#include "runtime/core/text.h"

namespace rt::data {

std::optional<std::string> duplicatedKeyName(std::string_view driverText) {
    constexpr std::string_view before = "for key '";
    // The last one: the duplicated value, quoted earlier in the text, may hold the words too.
    const std::size_t at = driverText.rfind(before);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t first = at + before.size();
    const std::size_t end = driverText.find('\'', first);
    // An empty quoted name such as "for key ''" counts as no name, as does a missing closing
    // quote.
    if (end == std::string_view::npos || end == first) {
        return std::nullopt;
    }
    std::string_view name = driverText.substr(first, end - first);
    // Only the part after the last dot is kept, so 'evidencija.KKONTROLA' becomes KKONTROLA.
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) {
        name.remove_prefix(dot + 1);
    }
    return std::string(name);
}

const KeyDeclaration* declaredKey(const TableDeclaration& table, std::string_view keyName) {
    // PRIMARY matches in any letter case and means the primary key, whatever name that key is
    // declared under.
    if (rt::equalsNoCase(keyName, "PRIMARY")) {
        return table.primaryKey();
    }
    const auto index = table.findKey(keyName);
    return index ? &table.keys[*index] : nullptr;
}

} // namespace rt::data
