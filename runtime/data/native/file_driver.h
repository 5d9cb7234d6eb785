#pragma once

// The native driver's class, shared by the driver and its cursors (driver.h tells
// what it does).

#include "runtime/data/driver.h"
#include "runtime/data/native/connection.h"
#include "runtime/data/native/row.h"
#include "runtime/data/native/schema.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt::data::native {

class NativeDriver final : public Driver {
public:
    explicit NativeDriver(DriverContext context);
    ~NativeDriver() override;

    bool open(int mode) override;
    bool close() override;
    bool create() override;
    bool empty() override;

    std::unique_ptr<Cursor> cursor(const CursorSpec& spec) override;
    bool get(const KeyDeclaration& key) override;
    bool reget(const Position& position) override;

    bool add() override;
    bool put() override;
    bool erase() override;

    std::optional<std::int64_t> records() override;
    Position position() const override;

    bool begin(std::chrono::milliseconds lockTimeout) override;
    bool commit() override;
    bool rollback() override;

    bool send(std::string_view option) override;
    void stream() override;
    void flush() override;
    bool buildKeys() override;

    // ---- for the cursors ----
    bool isOpen() const noexcept { return connection_ != nullptr; }
    NativeConnection& connection() { return *connection_; }
    const NativeSchema& schema() const noexcept { return schema_; }
    // "rowid, col1, col2, ...": the select list of a whole row.
    const std::string& selectList() const noexcept { return selectList_; }
    const std::string& quotedTable() const noexcept { return quotedTable_; }
    // The row at a row id, if it is there.
    std::optional<NativeRow> rowAt(std::int64_t rowid);
    // Makes a row read by a cursor the current row and copies it into the record buffer.
    void accept(NativeRow row);
    // Leaves the error for a failure of SQLite.
    void fail(const sqlite::SqliteError& error) const;
    // False with 37 when the file is not open.
    bool requireOpen() const;
    // Whether this open may write (else the error is set).
    bool mayWrite() const;
    const std::filesystem::path& path() const noexcept { return path_; }
    // The statement that adds a row: every column of the schema, bound in order.
    const std::string& insertRow() const noexcept { return insertRow_; }

    // Positions: the row id, followed by the bytes of the fields that keys use (so that a
    // sequence can find the place of a row that has been deleted meanwhile).
    Position encodePosition(const NativeRow& row) const;
    std::optional<NativeRow> decodePosition(const Position& position) const;

private:
    bool openChecked(int mode);
    bool checkFile();
    bool tableExists(NativeConnection& connection) const;
    bool layoutMatches();
    bool indexesMatch();
    bool recover();
    void makeTable(sqlite::Database& database);
    void dropIndexes(sqlite::Database& database);
    void createIndexes(sqlite::Database& database);
    bool writeChecked(const std::function<void()>& write);
    // As writeChecked, for a change made by one statement: inside a transaction in progress it
    // needs no savepoint of its own, as a statement that fails undoes what it did.
    bool writeOneStatement(const std::function<void()>& write);
    // Writes the current row when it still holds in the file what this driver read or wrote
    // last (else fails with 89).
    bool writeCurrentRow(const std::function<void()>& write);
    enum class TransactionEnd { commit, rollback };
    bool endTransaction(TransactionEnd end);
    bool currentRowUnchanged();

    std::filesystem::path path_;
    NativeSchema schema_;
    std::string quotedTable_;
    std::string selectList_;
    std::string insertRow_; // the statement that adds a row
    std::shared_ptr<NativeConnection> connection_;
    std::unique_ptr<ShareTicket> ticket_;
    std::optional<NativeRow> current_; // the current row as last read or written
    bool streaming_ = false;
    bool ownTransaction_ = false; // begin() started the connection's transaction
    int recoverSeconds_ = -1;     // "Recover=N" for the next open; -1 without
    std::vector<std::size_t> positionFields_;
};

// Leaves the runtime error for a failure of SQLite on the file at `path` (on the calling thread).
void setErrorOf(const sqlite::SqliteError& error, const std::filesystem::path& path);

} // namespace rt::data::native
