#pragma once

// How a declared native file lies in its SQLite file: one SQL table per declared table, one
// column per field element (an array field of n elements has the columns name_1 ... name_n)
// and per BLOB, one index per key. The declared type of each column names the field's kind
// and size ("STRING TEXT(60)", "LONG INTEGER", "DECIMAL INTEGER(7,2)", "BLOB"), so that a file
// written under another record layout is told apart (error 47); the words TEXT and INTEGER
// give the columns the storage that their values need.
//
// Texts are stored without trailing blanks (STRING) or up to their zero (CSTRING) as the
// Windows-1250 bytes they are; decimals as whole numbers of their smallest unit (12.50 in a
// DECIMAL(7,2) is 1250). Key components on texts compare under the Croatian collations
// (collation.h), with or without regard to case as the key says.

#include "runtime/data/declaration.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace rt::data::native {

struct NativeColumn {
    std::string name;                 // "nazivdavalista", "colsirina_3", "logogore"
    std::string type;                 // "STRING TEXT(60)"
    std::optional<std::size_t> field; // index into TableDeclaration::fields; none for a BLOB
    std::size_t element = 0;          // array element of the field
    std::optional<std::size_t> blob;  // index into TableDeclaration::blobs
};

struct NativeIndex {
    std::string name;      // "records$KSIFRA"
    std::string createSql; // the exact CREATE INDEX statement
};

struct NativeSchema {
    std::string table;                 // the SQL table: "records", "Version"
    std::vector<NativeColumn> columns; // in declaration order, then the BLOBs
    std::string createTableSql;
    std::vector<NativeIndex> indexes; // one per key, in declaration order

    // "col1", "col2", ... quoted and comma-separated: the select and insert list.
    std::string columnList() const;
};

NativeSchema makeSchema(const TableDeclaration& table, std::string_view sqlTable);

// The prefix of the names of the indexes that belong to a table: "records$".
std::string indexPrefix(std::string_view sqlTable);

// The SQL term by which a key component is compared and ordered: the quoted column with the
// key's collation for texts ("\"naziv\" COLLATE HR_CI"), the bare quoted column for numbers.
std::string componentTerm(const TableDeclaration& table, const KeyDeclaration& key,
                          const KeyComponent& component);

} // namespace rt::data::native
