#include "pattern/record_image.h"

#include "runtime/data/field_access.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace pattern {

RecordImage takeImage(const rt::data::TableBase& table) {
    const std::byte* record = table.recordBytes();
    return RecordImage(record, record + table.declaration().recordSize);
}

RecordImage blankImage(const rt::data::TableBase& table) {
    RecordImage image = takeImage(table);
    rt::data::clearRecord(table.declaration(), image.data());
    return image;
}

void restoreImage(rt::data::TableBase& table, const RecordImage& image) {
    if (image.size() == table.declaration().recordSize) {
        std::memcpy(table.recordBytes(), image.data(), image.size());
    }
}

bool sameField(const rt::data::FieldDeclaration& field, const std::byte* a, const std::byte* b) {
    if (field.kind == rt::data::FieldKind::Decimal) {
        // Equal decimals may be held with different scales.
        for (std::size_t i = 0; i < field.count; ++i) {
            if (rt::data::fieldText(field, a, i) != rt::data::fieldText(field, b, i)) {
                return false;
            }
        }
        return true;
    }
    return std::memcmp(a + field.offset, b + field.offset, field.size()) == 0;
}

bool sameRecord(const rt::data::TableDeclaration& table, const std::byte* a, const std::byte* b) {
    for (const auto& field : table.fields) {
        if (!sameField(field, a, b)) {
            return false;
        }
    }
    return true;
}

bool sameRecord(const rt::data::TableBase& table, const RecordImage& image) {
    return image.size() == table.declaration().recordSize &&
           sameRecord(table.declaration(), table.recordBytes(), image.data());
}

void copyField(const rt::data::FieldDeclaration& field, const std::byte* from, std::byte* to) {
    std::memmove(to + field.offset, from + field.offset, field.size());
}

std::size_t fieldIndex(const rt::data::TableDeclaration& table, std::string_view name) {
    const auto found = table.findField(name);
    if (!found) {
        throw std::out_of_range("the table " + table.label + " has no field " + std::string(name));
    }
    return *found;
}

} // namespace pattern
