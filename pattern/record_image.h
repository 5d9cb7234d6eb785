#pragma once

// Copies of a table's record buffer (the save copy of a form, the ditto record, a page entry
// of a list). Fields of such copies are compared and copied with runtime/data/field_access.h.

#include "runtime/data/table.h"

#include <cstddef>
#include <vector>

namespace pattern {

using RecordImage = std::vector<std::byte>;

// The calling thread's record buffer of the table, as it is now.
RecordImage takeImage(const rt::data::TableBase& table);
// A cleared record of the table (texts blank, numbers 0).
RecordImage blankImage(const rt::data::TableBase& table);
// Puts an image back into the calling thread's record buffer.
void restoreImage(rt::data::TableBase& table, const RecordImage& image);

// True when the calling thread's record buffer holds the same values as the image
// (rt::data::sameRecord).
bool sameRecord(const rt::data::TableBase& table, const RecordImage& image);

} // namespace pattern
