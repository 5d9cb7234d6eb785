#include "pattern/record_image.h"

#include "runtime/data/field_access.h"

#include <cstring>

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

bool sameRecord(const rt::data::TableBase& table, const RecordImage& image) {
    return image.size() == table.declaration().recordSize &&
           rt::data::sameRecord(table.declaration(), table.recordBytes(), image.data());
}

} // namespace pattern
