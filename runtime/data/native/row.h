#pragma once

// Moving rows of a native file between SQLite statements and record buffers.

#include "runtime/data/declaration.h"
#include "runtime/data/native/schema.h"
#include "runtime/data/native/sqlite.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rt::data::native {

// A row read from the file: its row id, its record and its BLOBs.
struct NativeRow {
    std::int64_t rowid = 0;
    std::vector<std::byte> record;  // TableDeclaration::recordSize bytes
    std::vector<std::string> blobs; // one per declared BLOB
};

// A cleared row for the table (texts blank or empty, numbers 0).
NativeRow emptyRow(const TableDeclaration& table);

// How a record's texts are bound: copied, or borrowed from the record, which must then stay
// unchanged until the statement's step has ended and its bindings are cleared (see
// BorrowedBindings).
enum class TextBinding { copied, borrowed };

// Binds every column of the schema, in order, from the record and BLOBs, starting at
// parameter `first`. `blobs` may be null (the BLOBs are then empty).
void bindColumns(sqlite::Statement& statement, int first, const TableDeclaration& table,
                 const NativeSchema& schema, const std::byte* record,
                 const std::vector<std::string>* blobs, TextBinding texts = TextBinding::copied);

// Binds the value of one field element as the file stores it.
void bindField(sqlite::Statement& statement, int parameter, const FieldDeclaration& field,
               const std::byte* record, std::size_t element = 0,
               TextBinding texts = TextBinding::copied);

// Clears a statement's bindings when it goes, so that no borrowed text outlives its step.
class BorrowedBindings {
public:
    explicit BorrowedBindings(sqlite::Statement& statement) : statement_(statement) {}
    ~BorrowedBindings() {
        try {
            statement_.clearBindings();
        } catch (const sqlite::SqliteError&) {
            // Clearing cannot fail on a prepared statement; nothing to undo.
        }
    }
    BorrowedBindings(const BorrowedBindings&) = delete;
    BorrowedBindings& operator=(const BorrowedBindings&) = delete;

private:
    sqlite::Statement& statement_;
};

// Reads a row whose column 0 is the row id and whose columns 1... are the schema's columns.
void readRow(const sqlite::Statement& statement, const TableDeclaration& table,
             const NativeSchema& schema, NativeRow& row);

} // namespace rt::data::native
