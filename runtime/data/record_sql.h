#pragma once

// Statements over many whole records of an SQL table at once, with every value bound:
//
//     BoundStatement s("SELECT " + recordSelectList(DAVATELJI.declaration()) + " FROM " +
//                      sqlTableOf(DAVATELJI) + " WHERE id IN (");
//     ... s << Value(id) ...
//     DAVATELJI.sql(s.text(), s.parameters());
//     while (DAVATELJI.next()) { ... whole records in the buffer ... }
//
//     const RecordStatement insert = insertRecords(EVIDENCIJA, records);
//     EVIDENCIJA.sqlEach(insert.text, insert.sets); // one statement, one set per record
//
// Values are written as the table's driver writes them on add and put: texts without the
// blanks that pad them, a field kept as NULL when zero as NULL.

#include "runtime/data/bound_statement.h"
#include "runtime/data/table.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt::data {

// The table's name in SQL as its driver uses it (`db`.`table` or `table`).
std::string sqlTableOf(const TableBase& table);

// The columns of every field in declaration order (NULL for an array field), so that a
// statement's rows read with next() fill whole records.
std::string recordSelectList(const TableDeclaration& table);
// The same with the columns of the named fields only ("DA:ID" or "ID"), NULL in the places of
// the others: their fields read as cleared, and the server neither reads them out nor sends
// them. Throws when a name is not a field of the table.
std::string recordSelectList(const TableDeclaration& table,
                             const std::vector<std::string_view>& fieldNames);

// A statement for one record and the values of each record (Table::sqlEach).
struct RecordStatement {
    std::string text;
    std::vector<std::vector<Value>> sets;
};

// INSERT INTO table (every column) VALUES (?, ...), one set of values per record buffer.
RecordStatement insertRecords(const TableBase& table, const std::vector<const std::byte*>& records);

// UPDATE table SET (the columns of `fields`) WHERE (the primary key): each record buffer
// overwrites those columns of the row of its primary key.
RecordStatement updateRecords(const TableBase& table, const std::vector<std::size_t>& fields,
                              const std::vector<const std::byte*>& records);

// The collation of each text column of the SQL table, by column name, as the server has it
// (empty when it cannot be asked).
std::map<std::string, std::string> textCollations(const TableBase& table);

// One statement that reads, for each record buffer, the field `result` of the first row in
// the order of the key whose fields equal the buffer's, compared as a keyed read (Table::get)
// compares them (texts by the columns' `collations`): rows of the buffer's index (from 0) and
// that value, NULL when there is no such row, in the order of the indexes.
BoundStatement firstByKey(const TableBase& table, std::size_t key, std::size_t result,
                          const std::vector<const std::byte*>& records,
                          const std::map<std::string, std::string>& collations);

// The fields (with a column, outside the primary key) in which any pair of record buffers
// (before, after) differs.
std::vector<std::size_t>
changedFields(const TableDeclaration& table,
              const std::vector<std::pair<const std::byte*, const std::byte*>>& records);

} // namespace rt::data
