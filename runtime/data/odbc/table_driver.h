// The SQL table driver over ODBC (MariaDB): one connection per thread and owner, keyed and
// positional reads as parameterised SELECTs with keyset paging, writes by primary key with
// the change watch, the SQL text property and transactions.
#pragma once

#include "runtime/data/driver.h"
#include "runtime/data/odbc/api.h"
#include "runtime/data/odbc/sql_text.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt::data {
class TableBase;
}

namespace rt::data::odbc {

// Fetched rows whose storage a cursor leaves behind when it ends, for the table's next cursor
// on the thread to fill again: a list reopens its view for every locate or new order, and its
// page's rows then need no new cells. Shared, so that a cursor that outlives its driver still
// has somewhere to put them.
struct SpareRows {
    static constexpr std::size_t kept = 256; // at most, so that a long walk's rows go
    std::vector<Row> rows;
};

class TableDriver final : public Driver {
public:
    explicit TableDriver(DriverContext context);

    ~TableDriver() override { close(); }

    // ---- opening ----

    bool open(int mode) override;

    bool close() override;

    bool create() override;

    bool empty() override;

    // ---- reading ----

    std::unique_ptr<Cursor> cursor(const CursorSpec& spec) override;

    std::optional<std::int64_t> count(const CursorSpec& spec) override;

    // The rows that a condition admits (all rows for an empty one), counted by the server.
    // The statement is prepared afresh for each count: the server (MariaDB 10.11) was seen to
    // answer a re-executed COUNT(*) with a full scan of the table where the first execution
    // after a prepare reads a covering secondary index (seconds against a fraction of one
    // over a million rows that do not fit its buffer pool).
    std::optional<std::int64_t> countOf(const SqlText& where);

    // The condition of a cursor's filter and SQL condition (empty text for none).
    SqlText whereOf(const CursorSpec& spec) const;

    bool get(const KeyDeclaration& key) override;

    bool reget(const Position& position) override;

    std::optional<std::int64_t> records() override { return countOf(SqlText{}); }

    // Asked on the thread's second connection, outside the transaction of the first. A
    // connection that failed the statement is given up and the statement asked once more on a
    // new one: one that the server dropped may fail every later call without saying why.
    std::optional<std::int64_t> latestHighest(std::size_t field,
                                              const std::vector<std::size_t>& among,
                                              std::optional<std::int64_t> atMost) override;

    // The first column of the statement's row on the thread's second connection (0 for NULL).
    std::optional<std::int64_t> latestValue(const SqlText& q);

    Position position() const override;

    // ---- writing ----

    bool add() override;

    bool put() override;

    bool erase() override;

    // ---- transactions and SQL ----

    bool begin(std::chrono::milliseconds lockTimeout) override;
    bool commit() override { return !connection_ || connection_->commit(); }
    bool rollback() override { return !connection_ || connection_->rollback(); }
    // The connection that the table's statements and transactions go through (the thread's
    // for the table's owner); none while the table is closed.
    const std::shared_ptr<odbc::Connection>& connection() const { return connection_; }

    std::unique_ptr<Cursor> sql(std::string_view statement) override;

    std::unique_ptr<Cursor> sql(std::string_view statement,
                                const std::vector<Value>& parameters) override;

    bool sqlEach(std::string_view statement, const std::vector<std::vector<Value>>& sets) override;

    // ---- for the cursors ----

    const std::string& tableSql() const { return tableSql_; }
    const std::string& selectList() const { return selectList_; }
    const std::vector<std::size_t>& keyFields() const { return keyFields_; }

    // The SQL of a field as a value: its column, NULL read as 0 where zero is kept as NULL.
    std::string columnSql(std::size_t field) const;

    // `selectsRow`: the statement selects whole rows, bound to the columns' widths, and with
    // `tail` one more column after them.
    Statement* prepared(const std::string& sql, bool selectsRow = false, bool tail = false);

    // Runs a SELECT of whole rows (with `tail`, each followed by one more column, kept as the
    // row's last cell); appends them to `rows`. False with the error set. Rows of `spare`
    // (ones read before) are filled again, so that their cells keep their storage.
    bool selectRows(const SqlText& q, std::deque<Row>& rows, bool atFront,
                    std::vector<Row>* spare = nullptr, bool tail = false);

    const std::vector<std::size_t>& selectWidths() const { return widths_; }

    // 1 with the row, 0 without, -1 on failure.
    int selectOne(const SqlText& q, Row& row);

    int rowByKey(const std::vector<Value>& key, Row& row);

    // Copies a fetched row into the record buffer and makes it the current row.
    void acceptRow(const Row& row);

    // Copies a statement's row into the fields in order; no current row for writes.
    void acceptResultRow(const Row& row);

    std::vector<Value> keyValuesOf(const Row& row) const;
    void keyValuesOf(const Row& row, std::vector<Value>& values) const;

    // Index of a field's column in fetched rows, and the reverse.
    std::optional<std::size_t> columnIndexOf(std::size_t field) const;
    std::size_t fieldOfColumn(std::size_t column) const { return columns_[column]; }

    Value valueOfCell(std::size_t field, const Cell& cell) const;

    const std::optional<Row>& image() const { return image_; }
    void setImage(std::optional<Row> image) { image_ = std::move(image); }

    const std::shared_ptr<SpareRows>& spareRows() const { return spareRows_; }

private:
    mutable std::vector<Value> positionKey_; // position(): the key of the current row
    Cell cellOfRecord(std::size_t field) const;

    Row rowOfRecord() const;

    Parameter parameterOf(const Cell& cell, std::size_t field) const;

    // The row as it was read: the primary key by equality, every other column unchanged
    // (texts byte for byte, NULL-safe), so that a row another connection changed matches
    // nothing.
    SqlText watchedRow(const Row& image) const;

    // Whether the order's terms are the fields of a unique key, in its order and directions,
    // with no field that can hold NULL.
    bool orderIsUniqueKey(const std::vector<OrderTerm>& order) const;

    // Whether the current row is stored as it was read (after an update that changed
    // nothing, the stored row equals both the old and the new values).
    bool stillAsRead();

    // A write's run: done, failed (the error set), or its reply lost outside a transaction
    // (the connection made anew), when it may or may not have run.
    enum class WriteOutcome : std::uint8_t { Done, Failed, ReplyLost };
    WriteOutcome runWrite(const SqlText& q, std::int64_t* changed = nullptr);
    // The INSERT of the record's row; `numbered` is the field the server numbers, when the
    // record leaves it 0.
    SqlText insertOfRecord(std::optional<std::size_t>& numbered);
    // After an add whose reply was lost: whether the row is there (its server number in
    // `number`), added again when it is not; false with the error set when it fails or is not
    // known.
    bool settleLostAdd(const SqlText& q, const Row& written, std::optional<std::size_t> numbered,
                       std::optional<std::int64_t>& number);
    // Whether another row holds the key of `written` (`failed` when that cannot be read).
    bool keyHeldElsewhere(const Row& written, bool& failed);
    // Sets the record's numbered field to the number the server gave the row.
    void takeServersNumber(std::size_t numbered, std::optional<std::int64_t> number);

    // The primary key's columns equal to the row's.
    SqlText keyOf(const Row& row) const;

    // Whether the table holds the row with exactly these values: 1, 0, or -1 on failure.
    int rowAsWritten(const Row& row);
    // The same after a write whose reply was lost: -1 also while the session that ran the write
    // may still land it.
    int lostRowAsWritten(const Row& row);

    // After an add whose reply was lost, the number the server gave the newest row that holds
    // these values in every other column: 0 for none, nothing on failure or while the session
    // that ran the add may still land it.
    std::optional<std::int64_t> numberOfRowAsWritten(const Row& row, std::size_t numbered);

    // Before a write in a transaction: the first in it remembers the row image as it was, for
    // the connection to put back when the transaction is rolled back (Connection::onRollback).
    void rememberImageForRollback();

    std::shared_ptr<odbc::Connection> connection_;
    std::string tableSql_;
    std::string selectList_;
    std::vector<std::size_t> columns_;                 // fields with a column, in order
    std::vector<std::size_t> widths_;                  // text width of each column
    std::vector<std::size_t> keyFields_;               // the fields that identify a row
    std::optional<Row> image_;                         // the current row as read or written
    std::optional<Row> writtenImage_;                  // image_ as the latest write left it
    std::shared_ptr<std::function<void()>> undoImage_; // puts image_ back at a rollback
    std::uint64_t undoFor_ = 0;                        // the transaction undoImage_ was made in
    std::optional<Row> unknownAdd_;                    // a row added whose outcome was not known
    std::optional<Row> unknownErase_;                  // a row deleted whose outcome was not known
    std::map<std::string, std::unique_ptr<Statement>> statements_;
    std::shared_ptr<SpareRows> spareRows_ = std::make_shared<SpareRows>();
};

// Inside a transaction over the table, after a write of a statement of its own: `witness` is
// how the transaction's commit, should its reply be lost, finds out whether the server kept it
// (Connection::witness). Nothing for a table that is not open on the server.
void witnessCommit(const TableBase& table, CommitWitness witness);

} // namespace rt::data::odbc
