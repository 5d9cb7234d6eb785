/*
 * Implements the lookups, builders and consistency check of table declarations. Names compare with
 * an ASCII-only case fold, and a wanted name without a colon is compared with the part after the
 * declared name's colon, so "id" finds "DA:ID". makeKey turns each component into a field index
 * when the key is built, so a key must come after the fields it names. validate then checks every
 * field and key and returns the first fault as text.
 */
#include "runtime/data/declaration.h"

#include <algorithm>
#include <stdexcept>

namespace rt::data {

namespace {

// Only 'A' to 'Z' fold; every other byte, Windows-1250 letters included, must match exactly.
char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowerAscii(x) == lowerAscii(y);
           });
}

// Everything after the first colon; a name without a colon comes back whole, so the bare name of
// "ID" is "ID".
std::string_view afterColon(std::string_view name) {
    const auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Matches "DA:ID" against "DA:ID", "da:id" or "ID".
bool nameMatches(std::string_view declared, std::string_view wanted) {
    if (equalsIgnoringCase(declared, wanted)) {
        return true;
    }
    // A wanted name that has a colon must match whole: "XX:ID" never matches "DA:ID", though both
    // bare names are "ID".
    return wanted.find(':') == std::string_view::npos &&
           equalsIgnoringCase(afterColon(declared), wanted);
}

} // namespace

std::string_view fieldKindName(FieldKind kind) {
    switch (kind) {
    case FieldKind::String:
        return "STRING";
    case FieldKind::CString:
        return "CSTRING";
    case FieldKind::Long:
        return "LONG";
    case FieldKind::ULong:
        return "ULONG";
    case FieldKind::Short:
        return "SHORT";
    case FieldKind::UShort:
        return "USHORT";
    case FieldKind::Byte:
        return "BYTE";
    case FieldKind::Decimal:
        return "DECIMAL";
    }
    // Reached only by a value outside the listed enumerators, such as one cast from a stray byte.
    return "?";
}

bool isText(FieldKind kind) {
    return kind == FieldKind::String || kind == FieldKind::CString;
}

// Every kind but STRING, CSTRING and DECIMAL counts as an integer, so a kind added to the enum is
// an integer here unless it is excluded.
bool isInteger(FieldKind kind) {
    return !isText(kind) && kind != FieldKind::Decimal;
}

std::string_view FieldDeclaration::bareName() const {
    return afterColon(name);
}

FieldDeclaration& FieldDeclaration::withColumn(std::string_view c) {
    column = std::string(c);
    return *this;
}

FieldDeclaration& FieldDeclaration::withPicture(std::string_view p) {
    picture = std::string(p);
    return *this;
}

FieldDeclaration& FieldDeclaration::withDigits(std::uint8_t d, std::uint8_t p) {
    digits = d;
    places = p;
    return *this;
}

FieldDeclaration& FieldDeclaration::nullForZero() {
    nullWhenZero = true;
    return *this;
}

FieldDeclaration& FieldDeclaration::autoNumbered() {
    autoIncrement = true;
    return *this;
}

std::string_view KeyDeclaration::bareName() const {
    return afterColon(name);
}

// Linear scan where the first match wins: when two fields share a bare name, a lookup by that bare
// name finds the earlier one.
std::optional<std::size_t> TableDeclaration::findField(std::string_view fieldName) const {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (nameMatches(fields[i].name, fieldName)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> TableDeclaration::findKey(std::string_view keyName) const {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (nameMatches(keys[i].name, keyName)) {
            return i;
        }
    }
    return std::nullopt;
}

// A primary key wins even when it is declared after unique ones. Otherwise the first unique key in
// declaration order stands in, and null comes back when no key is unique.
const KeyDeclaration* TableDeclaration::primaryKey() const {
    for (const auto& k : keys) {
        if (k.primary) {
            return &k;
        }
    }
    for (const auto& k : keys) {
        if (k.unique) {
            return &k;
        }
    }
    return nullptr;
}

std::size_t TableDeclaration::fieldIndex(std::string_view fieldName) const {
    const auto i = findField(fieldName);
    if (!i) {
        throw std::out_of_range(label + ": no field " + std::string(fieldName));
    }
    return *i;
}

const FieldDeclaration& TableDeclaration::field(std::string_view fieldName) const {
    return fields[fieldIndex(fieldName)];
}

const KeyDeclaration& TableDeclaration::key(std::string_view keyName) const {
    const auto i = findKey(keyName);
    if (!i) {
        throw std::out_of_range(label + ": no key " + std::string(keyName));
    }
    return keys[*i];
}

// Only the label, lower-cased: "DAVATELJI" gives "davatelji", with no database part.
std::string TableDeclaration::sqlTableName() const {
    std::string n = label;
    std::transform(n.begin(), n.end(), n.begin(), lowerAscii);
    return n;
}

KeyDeclaration makeKey(const TableDeclaration& table, std::string_view name,
                       std::initializer_list<std::string_view> components, KeyOptions options) {
    KeyDeclaration k;
    k.name = std::string(name);
    // Primary implies unique, so every check for uniqueness also sees a primary key.
    k.unique = options.unique || options.primary;
    k.primary = options.primary;
    k.caseInsensitive = options.caseInsensitive;
    for (auto c : components) {
        KeyComponent component;
        // "-DATUM" is descending; "+DATUM" and "DATUM" are both ascending. The sign is stripped
        // before the lookup, so "-DA:DATUM" works too.
        if (!c.empty() && (c.front() == '-' || c.front() == '+')) {
            component.descending = c.front() == '-';
            c.remove_prefix(1);
        }
        // Resolved against the fields as they stand now. The stored index stays right only while
        // the fields are not reordered or removed.
        const auto f = table.findField(c);
        if (!f) {
            throw std::invalid_argument(table.label + ": key " + k.name + " names no field " +
                                        std::string(c));
        }
        component.field = *f;
        k.components.push_back(component);
    }
    return k;
}

void addKey(TableDeclaration& table, std::string_view name,
            std::initializer_list<std::string_view> components, KeyOptions options) {
    table.keys.push_back(makeKey(table, name, components, options));
}

std::string validate(const TableDeclaration& table) {
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    for (const auto& f : table.fields) {
        // The whole field counts: an array of 30 four-byte elements at offset 100 ends at 220, so
        // a record of 200 bytes fails.
        if (f.offset + f.size() > table.recordSize) {
            return f.name + " lies outside the record";
        }
        // "DA:ID" passes with prefix "DA" or "da"; "ID" without a colon and "DB:ID" both fail.
        if (f.name.find(':') == std::string::npos ||
            !equalsIgnoringCase(std::string_view(f.name).substr(0, f.name.find(':')),
                                table.prefix)) {
            return f.name + " does not carry the prefix " + table.prefix;
        }
        // A DECIMAL needs between 1 and 17 digits.
        if (f.kind == FieldKind::Decimal && (f.digits == 0 || f.digits > 17)) {
            return f.name + " has no valid number of digits";
        }
        if (f.column.empty()) {
            return f.name + " has no column";
        }
        ranges.emplace_back(f.offset, f.offset + f.size());
    }
    // Starts are sorted, so comparing neighbours finds any overlap. [0,4) and [2,6) fail, while
    // [0,4) and [4,8) pass.
    std::sort(ranges.begin(), ranges.end());
    for (std::size_t i = 1; i < ranges.size(); ++i) {
        if (ranges[i].first < ranges[i - 1].second) {
            return "fields overlap in " + table.label;
        }
    }
    for (const auto& k : table.keys) {
        if (k.components.empty()) {
            return k.name + " has no components";
        }
        for (const auto& c : k.components) {
            // Indices set by makeKey are in range unless the fields shrank afterwards.
            if (c.field >= table.fields.size()) {
                return k.name + " names a field that does not exist";
            }
        }
    }
    // An empty text means no fault was found.
    return {};
}

} // namespace rt::data
