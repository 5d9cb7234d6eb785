// A declared table or file with a separate instance on every thread.
//
// Each thread that touches a table gets its own record buffer, open state, driver,
// sequence, position and use counter; the thread's open tables close when it ends.
//
//   DAVATELJI.clear();
//   DAVATELJI->ID = 5;
//   if (!DAVATELJI.get(DA_PRIMARY)) {
//       if (rt::data::noSuchRow()) { ... there is no such donor ... }
//       ... the read failed: inside a save, the save fails ...
//   }
//
//   DAVATELJI.clear();
//   DAVATELJI->ID_ORGANIZACIJE = orgId;
//   DAVATELJI.setFromBuffer(DA_KORGANIZACIJA);
//   while (DAVATELJI.next()) { ... }            // false with 33 at the end
//
//   QXSELECT.sql("select count(*) from davatelji");
//   if (QXSELECT.next()) { ... QXSELECT->P1 ... }
#pragma once

#include "runtime/data/declaration.h"
#include "runtime/data/driver.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt::data {

// A key of a table by its index in the declaration, typed by the record so that a key
// of one table cannot be passed to another: inline constexpr Key<DavateljiRecord> DA_KOIB{7};
template <class Record>
struct Key {
    std::uint16_t index;
};

class TableBase {
public:
    struct RecordOps {
        std::size_t size;
        std::size_t alignment;
        void (*construct)(void*);
        void (*destroy)(void*);
    };

    TableBase(const TableDeclaration& (*declare)(), RecordOps ops);
    virtual ~TableBase() = default;
    TableBase(const TableBase&) = delete;
    TableBase& operator=(const TableBase&) = delete;

    // The declaration (built on first use).
    const TableDeclaration& declaration() const;
    const std::string& label() const { return declaration().label; }

    // This thread's record buffer.
    std::byte* recordBytes();
    const std::byte* recordBytes() const;
    // This thread's use counter (`DAVATELJI::USED`).
    int& used();

    // Opening. The name and owner are read from the declaration when the table opens.
    bool open(int mode = openReadWriteShared); // 52 when already open on this thread
    bool close();                              // closing a closed table is no error
    bool create();                             // creates it (closed)
    bool isOpen() const;
    // Name and owner with which the table was last opened on this thread.
    std::string openName() const;

    // Clears the record buffer: texts blank (STRING) or empty (CSTRING), numbers 0.
    void clear();

    // Sequences: record order, a key's order from its start, from the key's values in the
    // record buffer, or from a stored position.
    bool set();
    bool set(std::size_t key);
    bool setFromBuffer(std::size_t key);
    bool reset(std::size_t key, const Position& position);
    bool next();
    bool previous();
    // Rows to fetch at once for the sequence.
    void setFetchSize(std::size_t rows);

    // Exact read by a key's values in the buffer; re-read by position.
    bool get(std::size_t key);
    bool reget(const Position& position);

    bool add();
    bool put();
    bool erase();
    bool empty(); // removes every row
    // Row count; -1 on failure (error set).
    std::int64_t records();
    // The highest value of the whole-number field `field` among the rows whose fields `among`
    // hold the record buffer's values, as the table stands now outside any transaction's
    // snapshot, with the rows other connections are adding (Driver::latestHighest); 0 when
    // none has one, nullopt with the error set on failure. The record buffer is kept. With
    // `atMost`, only the values at or below it count.
    std::optional<std::int64_t> latestHighest(std::size_t field,
                                              const std::vector<std::size_t>& among = {},
                                              std::optional<std::int64_t> atMost = std::nullopt);
    // Position of the current row (the last read or added).
    Position position() const;
    void watch();

    // The SQL text property: sends the statement; rows it returns are read with next().
    bool sql(std::string_view statement);
    // The same with a value bound to each `?` of the statement, in order (a typed text stays
    // a value and never changes what the statement does).
    bool sql(std::string_view statement, const std::vector<Value>& parameters);
    // A statement that returns no rows (an INSERT or UPDATE of one row), run once for each set
    // of values, all sets sent to the server together; false when any set failed.
    bool sqlEach(std::string_view statement, const std::vector<std::vector<Value>>& sets);
    // The statement last sent on this thread.
    const std::string& sqlText() const;
    // The next row of the statement's result as texts (nullopt for NULL), for a reader that
    // takes the columns as they come: the record buffer is left as it is, and the views stay
    // valid until the next read. False with 33 at the end.
    bool nextCells(std::vector<std::optional<std::string_view>>& cells);

    // A driver option; sent to a closed table, it is kept for the driver of the next open.
    bool send(std::string_view option);
    void stream();
    void flush();
    // Rebuilds every key of the file (BUILD), open or closed; see Driver::buildKeys().
    bool build();

    // This thread's contents of BLOB field `index` (TableDeclaration::blobs order): read
    // with each row, written by add and put. Texts hold the bytes unchanged.
    std::string& blob(std::size_t index);

    // This thread's driver (null while closed).
    Driver* driver() const;

    // Closes every table open on the calling thread (done at thread exit on its own).
    static void closeAllOnThisThread();

    // The per-thread state (opaque outside table.cpp).
    struct ThreadState;

private:
    ThreadState& state() const;
    ThreadState* stateIfAny() const;
    bool requireOpen() const;
    bool startSequence(CursorSpec spec, int how, const Position* position);

    const TableDeclaration& (*declare_)();
    RecordOps ops_;
    std::size_t id_; // index of this table's slot in each thread's state
};

// Whether the read that just failed on the calling thread (get, reget, next, previous) found no
// row (35 from an exact read, 33 at the end of a sequence) rather than failing: a read the
// server refused, or one cut by a lost server, is never "no row".
bool noSuchRow();

template <class Record>
class Table : public TableBase {
public:
    explicit Table(const TableDeclaration& (*declare)())
        : TableBase(declare, RecordOps{sizeof(Record), alignof(Record), &construct, &destroy}) {}

    Record& record() { return *reinterpret_cast<Record*>(recordBytes()); }
    const Record& record() const { return *reinterpret_cast<const Record*>(recordBytes()); }
    Record* operator->() { return &record(); }
    const Record* operator->() const { return &record(); }
    Record& operator*() { return record(); }

    using TableBase::get;
    using TableBase::reset;
    using TableBase::set;
    using TableBase::setFromBuffer;
    bool set(Key<Record> key) { return TableBase::set(key.index); }
    bool setFromBuffer(Key<Record> key) { return TableBase::setFromBuffer(key.index); }
    bool reset(Key<Record> key, const Position& p) { return TableBase::reset(key.index, p); }
    bool get(Key<Record> key) { return TableBase::get(key.index); }

private:
    static void construct(void* p) { new (p) Record{}; }
    static void destroy(void* p) { static_cast<Record*>(p)->~Record(); }
};

} // namespace rt::data
