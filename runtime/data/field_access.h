// Reading and writing one field of a record buffer by its declaration, for the drivers.
#pragma once

#include "runtime/core/decimal.h"
#include "runtime/data/declaration.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rt::data {

// Address of element `index` of a field in a record.
std::byte* fieldAddress(const FieldDeclaration& f, std::byte* record, std::size_t index = 0);
const std::byte* fieldAddress(const FieldDeclaration& f, const std::byte* record,
                              std::size_t index = 0);

// The field as text (cp1250 bytes): STRING as stored without trailing blanks, CSTRING up to
// its zero, integers in decimal, DECIMAL in plain decimal form ("-12.50" with its places,
// "12345678901" without).
std::string fieldText(const FieldDeclaration& f, const std::byte* record, std::size_t index = 0);
// A STRING or CSTRING field's text as fieldText() gives it, without a copy: a view into the
// record (valid while the record is). Other kinds give an empty view.
std::string_view storedText(const FieldDeclaration& f, const std::byte* record,
                            std::size_t index = 0);
// The field's text as an SQL column stores it: STRING and CSTRING without the trailing blanks
// that pad them to the field's width (a text typed into a padded entry holds them), so that
// what is stored is what was typed; other kinds as fieldText().
std::string columnText(const FieldDeclaration& f, const std::byte* record, std::size_t index = 0);
// Sets the field from text: STRING padded with blanks or cut, CSTRING cut to capacity - 1 and
// zero-filled, numbers parsed (an empty or non-numeric text gives 0; fractions cut for
// integers, rounded to the places for DECIMAL).
void setFieldText(const FieldDeclaration& f, std::byte* record, std::string_view text,
                  std::size_t index = 0);

// Integer fields (and DECIMAL without places, when it fits).
std::int64_t fieldInteger(const FieldDeclaration& f, const std::byte* record,
                          std::size_t index = 0);
void setFieldInteger(const FieldDeclaration& f, std::byte* record, std::int64_t value,
                     std::size_t index = 0);

// DECIMAL fields: the value as held, and setting it (rounded to the field's places).
rt::Decimal fieldDecimal(const FieldDeclaration& f, const std::byte* record, std::size_t index = 0);
void setFieldDecimal(const FieldDeclaration& f, std::byte* record, const rt::Decimal& value,
                     std::size_t index = 0);

// True when the field holds zero (numbers) or is blank/empty (texts).
bool fieldIsZero(const FieldDeclaration& f, const std::byte* record, std::size_t index = 0);

// Clears one field or every field of the record: blanks, empty texts, zeros.
void clearField(const FieldDeclaration& f, std::byte* record);
void clearRecord(const TableDeclaration& table, std::byte* record);

// Copies only the declared fields of one record buffer to another.
void copyRecord(const TableDeclaration& table, const std::byte* from, std::byte* to);
// Copies one field (all its elements) from one record buffer to another.
void copyField(const FieldDeclaration& f, const std::byte* from, std::byte* to);

// True when the field (all its elements) holds the same value in both records: DECIMAL by
// value (equal values held with different places are the same), CSTRING up to its zero,
// the rest byte for byte.
bool sameField(const FieldDeclaration& f, const std::byte* a, const std::byte* b);
// True when every declared field of the two records holds the same value; bytes between
// fields never make two records differ.
bool sameRecord(const TableDeclaration& table, const std::byte* a, const std::byte* b);

} // namespace rt::data
