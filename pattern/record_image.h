#pragma once

// Copies of a table's record buffer (the save copy of a form, the ditto record, a page entry
// of a list) and the comparisons and field copies made with them. Only the declared fields
// count: bytes between fields never make two records differ.

#include "runtime/data/table.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace pattern {

using RecordImage = std::vector<std::byte>;

// The calling thread's record buffer of the table, as it is now.
RecordImage takeImage(const rt::data::TableBase& table);
// A cleared record of the table (texts blank, numbers 0).
RecordImage blankImage(const rt::data::TableBase& table);
// Puts an image back into the calling thread's record buffer.
void restoreImage(rt::data::TableBase& table, const RecordImage& image);

// True when every declared field of the two records holds the same value.
bool sameRecord(const rt::data::TableDeclaration& table, const std::byte* a, const std::byte* b);
bool sameRecord(const rt::data::TableBase& table, const RecordImage& image);

// True when the field holds the same value in both records.
bool sameField(const rt::data::FieldDeclaration& field, const std::byte* a, const std::byte* b);

// Copies one field (all its elements) from one record to another.
void copyField(const rt::data::FieldDeclaration& field, const std::byte* from, std::byte* to);

// The field of the declaration, by name ("KAT:ID"); throws std::out_of_range when missing.
std::size_t fieldIndex(const rt::data::TableDeclaration& table, std::string_view name);

} // namespace pattern
