// The generic driver interface: one Driver object serves one table (or file) on one thread.
//
// A driver reads into and writes from the record buffer given in its context, leaves the
// outcome of every operation in the thread's error state (rt::setError and friends from
// runtime/core/error.h) and returns true on success, false on failure. Error codes:
//   2 File Not Found, 5 Access Denied, 32 File Is Already Locked, 33 Record Not Available,
//   35 Record Not Found, 36 Invalid Data File, 37 File Not Open, 40 Creates Duplicate Key,
//   46 Key File Must Be Rebuilt, 47 Invalid Record Declaration, 52 File Already Open,
//   89 Record Changed By Another Station, 90 File System Error (driver's own code and text
//   through rt::setFileSystemError).
#pragma once

#include "runtime/data/declaration.h"
#include "runtime/data/expression.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt::data {

// Identifies a row for re-reading and restarting a sequence: opaque bytes of the driver's
// own making (the primary key's values for SQL tables, the row id for native files, a
// byte offset for text files), at most 512 bytes. Empty: no row.
using Position = std::string;

// Open modes as the system passes them (access in the low nibble, sharing in the high):
// 0x42 = read/write, deny none (the default of the open-check).
inline constexpr int openReadWriteShared = 0x42;
inline constexpr int openReadOnlyShared = 0x40;

struct DriverContext {
    const TableDeclaration& table;
    std::byte* record; // the thread's record buffer (declaration().recordSize bytes)
    std::string name;  // from the declaration's name() at open time
    std::string owner; // from the declaration's owner() at open time
    // The thread's contents of the declaration's BLOB fields (TableDeclaration::blobs, same
    // order), kept outside the record buffer; native files read and write them with the row.
    // Null when the table has none.
    std::vector<std::string>* blobs = nullptr;
};

// The order and filter of a sequence of rows.
struct CursorSpec {
    std::vector<OrderTerm> order;        // empty: record order (the driver's natural order)
    const KeyDeclaration* key = nullptr; // set when `order` is the order of this key
    ExpressionPtr filter;                // may be null; evaluated or translated to SQL
    std::string sqlFilter;               // SQL condition (the system's own text); SQL only
};

// A sequence of rows in one order. Reading a row copies it into the record buffer and
// makes it the driver's current row (for put, erase and position). After the end of the
// rows in the direction read, next/previous fail with 33 and leave the buffer unchanged.
class Cursor {
public:
    virtual ~Cursor() = default;
    // next() gives the first row, previous() the last.
    virtual bool startAtBeginning() = 0;
    // From the values of the order's terms in the record buffer: next() gives the first row
    // whose order values are >= those values, previous() the last row whose values are <=.
    virtual bool startAtValue() = 0;
    // From a row's position (one that position() or Driver::position() gave): next() gives
    // that row first (or the one after its place when it is gone), previous() likewise.
    virtual bool startAtPosition(const Position& position) = 0;
    // From the row whose record is in `record` (a record of the table: the buffer or a copy),
    // placed by every term of the order and the fields that make the order unique, without
    // reading the row itself: next() gives that row first (or the one after its place when it
    // is gone), previous() likewise. With `firstPage` rows: when that row is among the first
    // `firstPage` rows of the order, next() gives the first row instead (onFirstPage() tells),
    // both found with one statement. False, without an error, from a driver that cannot (the
    // caller then starts otherwise).
    virtual bool startAtRecord(std::size_t firstPage, const std::byte* record) {
        (void)firstPage;
        (void)record;
        return false;
    }
    // Whether the rows after startAtRecord() begin with the first row of the order; known once
    // the first row was read.
    virtual bool onFirstPage() const { return false; }
    virtual bool next() = 0;
    virtual bool previous() = 0;
    // Position of the row last read by this cursor (empty before the first read).
    virtual Position position() const = 0;
    // Rows to fetch at once (0: the driver's choice).
    virtual void setFetchSize(std::size_t rows) { (void)rows; }
    // The next row of a statement's result as texts (nullopt for NULL), without filling the
    // record buffer; the views stay valid until the next read. Only cursors over a
    // statement's result have it; others fail with 90.
    virtual bool nextCells(std::vector<std::optional<std::string_view>>& cells);
};

class Driver {
public:
    explicit Driver(DriverContext context) : context_(std::move(context)) {}
    virtual ~Driver() = default;
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    const TableDeclaration& table() const { return context_.table; }
    std::byte* record() const { return context_.record; }
    const std::string& name() const { return context_.name; }
    const std::string& owner() const { return context_.owner; }
    // The thread's BLOB contents (null when the table has no BLOBs).
    std::vector<std::string>* blobs() const { return context_.blobs; }

    virtual bool open(int mode) = 0;
    virtual bool close() = 0;
    // Creates the table or file (empty); it stays closed.
    virtual bool create() = 0;
    // Removes every row (the system's EMPTY); the file stays open.
    virtual bool empty() = 0;

    virtual std::unique_ptr<Cursor> cursor(const CursorSpec& spec) = 0;
    // Number of rows that a cursor of `spec` would read; nullopt on failure (error set). The
    // default reads them all through a cursor, which leaves the last one in the buffer.
    virtual std::optional<std::int64_t> count(const CursorSpec& spec);
    // Exact read by the values of the key's components in the record buffer; 35 when none.
    // For a key with duplicates the first row in key order.
    virtual bool get(const KeyDeclaration& key) = 0;
    // Re-read the row at a position (from this driver or one of its cursors); 35 when gone.
    virtual bool reget(const Position& position) = 0;

    // Writes: add the record buffer as a new row (40 on a duplicate unique key; an auto-
    // numbered field left 0 receives the database's number); put the record buffer over the
    // current row (the one last read); erase the current row. A row that another connection
    // changed since this driver read it gives 89 for put and erase.
    virtual bool add() = 0;
    virtual bool put() = 0;
    virtual bool erase() = 0;

    // Number of rows; nullopt on failure (error set).
    virtual std::optional<std::int64_t> records() = 0;
    // The highest value of the whole-number field `field` (0 when no row has one) among the
    // rows whose fields `among` hold the values of the record buffer (every row when `among`
    // is empty), for the number of a new row: read as the table stands now, never from the
    // snapshot of the thread's transaction, and on a shared database with the rows that other
    // connections are adding in transactions not yet committed, so that a number after it
    // does not collide with a save in progress elsewhere. With `atMost`, only the values at or
    // below it count (whether a number is free: the highest at or below it is not it). The
    // record buffer is kept; nullopt with the error set on failure. The default reads every
    // row.
    virtual std::optional<std::int64_t> latestHighest(std::size_t field,
                                                      const std::vector<std::size_t>& among,
                                                      std::optional<std::int64_t> atMost);
    // Position of the current row (empty when there is none).
    virtual Position position() const = 0;
    // Arms the change watch for the rows read from now on (drivers may always watch).
    virtual void watch() {}

    // Transactions. A driver that shares its transaction with other tables (one database
    // connection) treats a second begin as joining the one in progress.
    virtual bool begin(std::chrono::milliseconds lockTimeout) = 0;
    virtual bool commit() = 0;
    virtual bool rollback() = 0;

    // The SQL text property: sends a statement; a statement that returns rows gives a
    // forward cursor that reads them, column k into field k (texts; NULL as empty/zero).
    // Drivers without SQL fail with 90.
    virtual std::unique_ptr<Cursor> sql(std::string_view statement);
    // The same with a value bound to each `?` of the statement, in order: a text never
    // becomes part of the statement's text.
    virtual std::unique_ptr<Cursor> sql(std::string_view statement,
                                        const std::vector<Value>& parameters);

    // Runs a statement that returns no rows once for each set of values (one value for each
    // `?`), the sets sent together; false with the error set when any set failed. Drivers
    // without SQL fail with 90.
    virtual bool sqlEach(std::string_view statement, const std::vector<std::vector<Value>>& sets);

    // Driver strings such as "Recover=10" or "QUICKSCAN=on"; unknown ones are ignored.
    virtual bool send(std::string_view option) {
        (void)option;
        return true;
    }
    // Bulk write bracket (STREAM / FLUSH): no data changes.
    virtual void stream() {}
    virtual void flush() {}
    // Rebuilds every key of the file (the system's BUILD, after error 46). The table may be
    // closed. Drivers without keys of their own succeed.
    virtual bool buildKeys() { return true; }

private:
    DriverContext context_;
};

// Makes the driver of the declaration's kind. The native and text drivers live beside the
// ODBC driver in this library.
std::unique_ptr<Driver> makeDriver(DriverContext context);
std::unique_ptr<Driver> makeOdbcDriver(DriverContext context);

} // namespace rt::data
