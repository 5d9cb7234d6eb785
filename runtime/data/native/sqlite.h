#pragma once

// A small RAII layer over the SQLite C API, used by the native single-file driver:
// a database connection and its prepared statements. Failures throw SqliteError with
// SQLite's own (extended) result code and message.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace rt::data::sqlite {

class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message);

    // SQLite's extended result code (SQLITE_CONSTRAINT_UNIQUE, SQLITE_NOTADB, ...).
    int code() const noexcept { return code_; }
    // The primary result code (the low byte of code()).
    int primaryCode() const noexcept { return code_ & 0xff; }

private:
    int code_;
};

// A prepared statement. Parameters are numbered from 1, columns from 0.
class Statement {
public:
    Statement() = default;
    Statement(sqlite3* connection, sqlite3_stmt* statement) noexcept
        : connection_(connection), statement_(statement) {}

    explicit operator bool() const noexcept { return statement_ != nullptr; }

    void bindNull(int index);
    void bindInteger(int index, std::int64_t value);
    void bindReal(int index, double value);
    // Texts and blobs are copied by SQLite; the argument need not outlive the call.
    void bindText(int index, std::string_view text);
    // A text that SQLite reads where it lies: it must stay unchanged until the next step
    // has ended, and the bindings must be cleared (or bound anew) before it changes.
    void bindBorrowedText(int index, std::string_view text);
    void bindBlob(int index, std::span<const std::byte> bytes);
    void clearBindings();
    // The number of parameters of the statement (the highest ?N).
    int parameterCount() const;

    // One step: true when a row is ready, false when the statement has finished.
    bool step();
    // Ready to run again with the same bindings; ends a read that was left half done.
    void reset();

    int columnCount() const;
    bool isNull(int column) const;
    std::int64_t columnInteger(int column) const;
    double columnReal(int column) const;
    // Valid until the next step, reset or column call on the same column.
    std::string_view columnText(int column) const;
    std::span<const std::byte> columnBlob(int column) const;
    std::string columnName(int column) const;

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const noexcept;
    };

    void check(int result) const;

    sqlite3* connection_ = nullptr;
    std::unique_ptr<sqlite3_stmt, Finalizer> statement_;
};

// One connection to one database file.
class Database {
public:
    enum class Mode { OpenExisting, CreateIfMissing };

    // Opens `path`. OpenExisting fails with SQLITE_CANTOPEN when the file is missing.
    static Database open(const std::filesystem::path& path, Mode mode);

    Database() = default;
    explicit operator bool() const noexcept { return connection_ != nullptr; }
    sqlite3* handle() const noexcept { return connection_.get(); }

    // Runs one or more statements that return no rows of interest.
    void execute(std::string_view sql);
    Statement prepare(std::string_view sql);

    std::int64_t lastInsertRowid() const;
    int changes() const;
    bool inTransaction() const;

private:
    struct Closer {
        void operator()(sqlite3* connection) const noexcept;
    };

    std::unique_ptr<sqlite3, Closer> connection_;
};

// An SQL identifier in double quotes, inner quotes doubled.
std::string quoteIdentifier(std::string_view name);

} // namespace rt::data::sqlite
