/*
 * Gives each table object an independent state per thread: a thread_local vector indexed by the
 * table's id holds a lazily built ThreadState with the record buffer, the open driver, the current
 * cursor, the last SQL text and pending options. Most operations clear the error, then check the
 * driver through requireOpen before forwarding to the driver or cursor; next and previous use the
 * cursor that set, setFromBuffer, reset or sql left in the state. Open, create and build each make
 * a driver from a context built from the declaration and this thread's buffer. When the thread
 * ends, its states are destroyed, which closes their drivers.
 */
#include "runtime/data/table.h"

#include "runtime/core/error.h"
#include "runtime/data/expression.h"
#include "runtime/data/field_access.h"

#include <atomic>
#include <new>
#include <utility>
#include <vector>

namespace rt::data {

namespace {

// Each constructed table takes the next id, so ids are dense from 0 and serve as indexes into
// every thread's state vector.
std::atomic<std::size_t> nextTableId{0};

} // namespace

// One table's state on one thread, owned by that thread's ThreadTables.
struct TableBase::ThreadState {
    const TableBase& table;
    std::byte* record = nullptr;
    int used = 0;
    std::unique_ptr<Driver> driver;
    std::unique_ptr<Cursor> sequence;
    std::string sqlText;
    std::string openName;
    std::size_t fetchSize = 0;
    std::vector<std::string> blobs; // one per declared BLOB
    // Driver options sent while the table was closed, handed to the driver of the next open.
    std::vector<std::string> pendingOptions;

    explicit ThreadState(const TableBase& t) : table(t) {
        // The record is raw storage sized and aligned by RecordOps, then built by the record
        // type's construct and cleared through the declaration.
        record = static_cast<std::byte*>(
            ::operator new(table.ops_.size, std::align_val_t(table.ops_.alignment)));
        table.ops_.construct(record);
        clearRecord(table.declaration(), record);
        blobs.resize(table.declaration().blobs.size());
    }

    ~ThreadState() {
        // The cursor is released before the driver closes, since that driver made it.
        sequence.reset();
        if (driver) {
            driver->close();
            driver.reset();
        }
        // The record is destroyed and its storage freed with the same alignment it was allocated
        // with.
        table.ops_.destroy(record);
        ::operator delete(record, std::align_val_t(table.ops_.alignment));
    }
    ThreadState(const ThreadState&) = delete;
    ThreadState& operator=(const ThreadState&) = delete;
};

namespace {

// The calling thread's state of every table it touched, by table id. Destroyed when the
// thread ends, which closes the thread's open tables.
struct ThreadTables {
    std::vector<std::unique_ptr<TableBase::ThreadState>> states;
};
thread_local ThreadTables threadTables;

} // namespace

TableBase::TableBase(const TableDeclaration& (*declare)(), RecordOps ops)
    : declare_(declare), ops_(ops), id_(nextTableId++) {}

const TableDeclaration& TableBase::declaration() const {
    return declare_();
}

TableBase::ThreadState* TableBase::stateIfAny() const {
    auto& states = threadTables.states;
    // Never creates state, so const queries on a table this thread never touched report closed
    // without allocating.
    return id_ < states.size() ? states[id_].get() : nullptr;
}

TableBase::ThreadState& TableBase::state() const {
    auto& states = threadTables.states;
    if (id_ >= states.size()) {
        // Grows the vector to reach this id; other tables' slots added here stay null until used.
        states.resize(id_ + 1);
    }
    if (!states[id_]) {
        states[id_] = std::make_unique<ThreadState>(*this);
    }
    return *states[id_];
}

std::byte* TableBase::recordBytes() {
    return state().record;
}

const std::byte* TableBase::recordBytes() const {
    return state().record;
}

int& TableBase::used() {
    return state().used;
}

bool TableBase::requireOpen() const {
    const ThreadState* s = stateIfAny();
    if (s == nullptr || !s->driver) {
        rt::setError(rt::error::FileNotOpen);
        return false;
    }
    return true;
}

bool TableBase::open(int mode) {
    rt::clearError();
    ThreadState& s = state();
    // Open only once per thread: a second open fails with FileAlreadyOpen and leaves the existing
    // driver in place.
    if (s.driver) {
        rt::setError(rt::error::FileAlreadyOpen);
        return false;
    }
    const TableDeclaration& decl = declaration();
    // The name falls back to the declaration's label when it has no name function; blobs are
    // passed only when the table declares any.
    DriverContext context{decl, s.record, decl.name ? decl.name() : decl.label,
                          decl.owner ? decl.owner() : std::string(),
                          decl.blobs.empty() ? nullptr : &s.blobs};
    auto driver = makeDriver(std::move(context));
    if (!driver) {
        return false;
    }
    // exchange empties the pending list, so kept options reach only this open attempt, even if it
    // fails.
    for (const std::string& option : std::exchange(s.pendingOptions, {})) {
        driver->send(option);
    }
    // On failure the new driver is discarded and the state stays closed.
    if (!driver->open(mode)) {
        return false;
    }
    s.openName = driver->name();
    s.driver = std::move(driver);
    // A fresh open starts with no sequence and no SQL text from an earlier open.
    s.sequence.reset();
    s.sqlText.clear();
    return true;
}

bool TableBase::close() {
    rt::clearError();
    ThreadState* s = stateIfAny();
    if (s == nullptr || !s->driver) {
        return true;
    }
    s->sequence.reset();
    const bool ok = s->driver->close();
    // The driver is dropped even when close fails, so the table counts as closed either way.
    s->driver.reset();
    return ok;
}

bool TableBase::create() {
    rt::clearError();
    ThreadState& s = state();
    const TableDeclaration& decl = declaration();
    DriverContext context{decl, s.record, decl.name ? decl.name() : decl.label,
                          decl.owner ? decl.owner() : std::string(),
                          decl.blobs.empty() ? nullptr : &s.blobs};
    auto driver = makeDriver(std::move(context));
    // Uses a driver made just for this call and never stores it, so an open table keeps its own
    // driver and a closed one stays closed.
    return driver && driver->create();
}

bool TableBase::build() {
    rt::clearError();
    ThreadState& s = state();
    // An open table rebuilds through its own driver; a closed one through a driver made just for
    // this call.
    if (s.driver) {
        return s.driver->buildKeys();
    }
    const TableDeclaration& decl = declaration();
    DriverContext context{decl, s.record, decl.name ? decl.name() : decl.label,
                          decl.owner ? decl.owner() : std::string(),
                          decl.blobs.empty() ? nullptr : &s.blobs};
    auto driver = makeDriver(std::move(context));
    return driver && driver->buildKeys();
}

std::string& TableBase::blob(std::size_t index) {
    return state().blobs.at(index);
}

bool TableBase::isOpen() const {
    const ThreadState* s = stateIfAny();
    return s != nullptr && s->driver != nullptr;
}

std::string TableBase::openName() const {
    const ThreadState* s = stateIfAny();
    return s == nullptr ? std::string() : s->openName;
}

void TableBase::clear() {
    clearRecord(declaration(), recordBytes());
}

bool TableBase::startSequence(CursorSpec spec, int how, const Position* position) {
    rt::clearError();
    if (!requireOpen()) {
        return false;
    }
    ThreadState& s = state();
    s.sequence = s.driver->cursor(spec);
    if (!s.sequence) {
        return false;
    }
    // A fetch size set earlier carries over to each new sequence; 0 means none was set.
    if (s.fetchSize != 0) {
        s.sequence->setFetchSize(s.fetchSize);
    }
    bool ok = false;
    // how selects the start: 0 from the beginning, 1 from the key values in the record buffer,
    // anything else from *position, which must then be non-null.
    switch (how) {
    case 0:
        ok = s.sequence->startAtBeginning();
        break;
    case 1:
        ok = s.sequence->startAtValue();
        break;
    default:
        ok = s.sequence->startAtPosition(*position);
        break;
    }
    if (!ok) {
        // A sequence that failed to start is dropped, so the next read starts over in record
        // order.
        s.sequence.reset();
    }
    return ok;
}

bool TableBase::set() {
    return startSequence(CursorSpec{}, 0, nullptr);
}

namespace {

CursorSpec keySpec(const TableDeclaration& decl, std::size_t key) {
    CursorSpec spec;
    // at() throws for a key index past the declaration's keys.
    spec.key = &decl.keys.at(key);
    spec.order = keyOrder(decl, *spec.key);
    return spec;
}

} // namespace

bool TableBase::set(std::size_t key) {
    return startSequence(keySpec(declaration(), key), 0, nullptr);
}

bool TableBase::setFromBuffer(std::size_t key) {
    return startSequence(keySpec(declaration(), key), 1, nullptr);
}

bool TableBase::reset(std::size_t key, const Position& position) {
    return startSequence(keySpec(declaration(), key), 2, &position);
}

bool TableBase::next() {
    rt::clearError();
    if (!requireOpen()) {
        return false;
    }
    ThreadState& s = state();
    // With no sequence yet, reading starts one in record order.
    if (!s.sequence && !set()) {
        return false;
    }
    return s.sequence->next();
}

bool TableBase::nextCells(std::vector<std::optional<std::string_view>>& cells) {
    rt::clearError();
    cells.clear();
    if (!requireOpen()) {
        return false;
    }
    ThreadState& s = state();
    // Unlike next, no sequence is started here; without one the read fails with
    // RecordNotAvailable.
    if (!s.sequence) {
        rt::setError(rt::error::RecordNotAvailable);
        return false;
    }
    return s.sequence->nextCells(cells);
}

bool TableBase::previous() {
    rt::clearError();
    if (!requireOpen()) {
        return false;
    }
    ThreadState& s = state();
    if (!s.sequence && !set()) {
        return false;
    }
    return s.sequence->previous();
}

void TableBase::setFetchSize(std::size_t rows) {
    ThreadState& s = state();
    s.fetchSize = rows;
    if (s.sequence) {
        s.sequence->setFetchSize(rows);
    }
}

bool TableBase::get(std::size_t key) {
    rt::clearError();
    return requireOpen() && state().driver->get(declaration().keys.at(key));
}

bool TableBase::reget(const Position& position) {
    rt::clearError();
    return requireOpen() && state().driver->reget(position);
}

bool TableBase::add() {
    rt::clearError();
    return requireOpen() && state().driver->add();
}

bool TableBase::put() {
    rt::clearError();
    return requireOpen() && state().driver->put();
}

bool TableBase::erase() {
    rt::clearError();
    return requireOpen() && state().driver->erase();
}

bool TableBase::empty() {
    rt::clearError();
    if (!requireOpen()) {
        return false;
    }
    // The sequence is dropped before the rows are removed.
    state().sequence.reset();
    return state().driver->empty();
}

std::int64_t TableBase::records() {
    rt::clearError();
    if (!requireOpen()) {
        return -1;
    }
    return state().driver->records().value_or(-1);
}

std::optional<std::int64_t> TableBase::latestHighest(std::size_t field,
                                                     const std::vector<std::size_t>& among,
                                                     std::optional<std::int64_t> atMost) {
    rt::clearError();
    if (!requireOpen()) {
        return std::nullopt;
    }
    return state().driver->latestHighest(field, among, atMost);
}

Position TableBase::position() const {
    const ThreadState* s = stateIfAny();
    return s == nullptr || !s->driver ? Position{} : s->driver->position();
}

void TableBase::watch() {
    if (isOpen()) {
        state().driver->watch();
    }
}

bool TableBase::sql(std::string_view statement) {
    rt::clearError();
    ThreadState& s = state();
    // The text is kept even when the table is closed and the statement is not sent, so sqlText
    // shows what was attempted.
    s.sqlText = std::string(statement);
    if (!requireOpen()) {
        return false;
    }
    // The old sequence is replaced even when the new statement fails, leaving none.
    s.sequence = s.driver->sql(statement);
    return s.sequence != nullptr;
}

bool TableBase::sql(std::string_view statement, const std::vector<Value>& parameters) {
    rt::clearError();
    ThreadState& s = state();
    s.sqlText = std::string(statement);
    if (!requireOpen()) {
        return false;
    }
    s.sequence = s.driver->sql(statement, parameters);
    return s.sequence != nullptr;
}

bool TableBase::sqlEach(std::string_view statement, const std::vector<std::vector<Value>>& sets) {
    rt::clearError();
    ThreadState& s = state();
    s.sqlText = std::string(statement);
    if (!requireOpen()) {
        return false;
    }
    // Leaves the sequence alone, since these statements return no rows.
    return s.driver->sqlEach(statement, sets);
}

const std::string& TableBase::sqlText() const {
    // Uses state(), not stateIfAny, so reading the text creates this thread's state on first call.
    return state().sqlText;
}

bool TableBase::send(std::string_view option) {
    rt::clearError();
    ThreadState& s = state();
    if (!s.driver) {
        // For the next open, such as "Recover=10" after an open that found the file locked.
        s.pendingOptions.emplace_back(option);
        return true;
    }
    return s.driver->send(option);
}

void TableBase::stream() {
    if (isOpen()) {
        state().driver->stream();
    }
}

void TableBase::flush() {
    if (isOpen()) {
        state().driver->flush();
    }
}

Driver* TableBase::driver() const {
    const ThreadState* s = stateIfAny();
    return s == nullptr ? nullptr : s->driver.get();
}

void TableBase::closeAllOnThisThread() {
    // States are kept, so buffers and pending options survive and the tables can be opened again.
    for (auto& s : threadTables.states) {
        if (s && s->driver) {
            s->sequence.reset();
            s->driver->close();
            s->driver.reset();
        }
    }
}

bool noSuchRow() {
    const int code = rt::errorCode();
    return code == rt::error::RecordNotFound || code == rt::error::RecordNotAvailable;
}

} // namespace rt::data
