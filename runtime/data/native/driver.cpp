/*
 * Implements the native driver, one SQLite table per declared table, reached through the thread's
 * shared connection, with its schema, quoted name, select list and insert statement built once in
 * the constructor. Reads bind key fields or row ids and pass the row found to accept, which fills
 * the runtime record and remembers it as current_; positions hold the row id and key field bytes
 * so a cursor can place a deleted row. Writes run through WriteScope as their own transaction or a
 * savepoint inside one, and put and erase first check that the stored row still equals current_.
 * SQLite failures become runtime errors through setErrorOf.
 */
#include "runtime/data/native/driver.h"

#include "runtime/core/error.h"
#include "runtime/core/runtime_lock.h"
#include "runtime/data/field_access.h"
#include "runtime/data/local_path.h"
#include "runtime/data/native/cursor.h"
#include "runtime/data/native/file_driver.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <set>
#include <sqlite3.h>
#include <thread>
#include <utility>

namespace rt::data {

std::unique_ptr<Driver> makeNativeDriver(DriverContext context) {
    return std::make_unique<native::NativeDriver>(std::move(context));
}

} // namespace rt::data

namespace rt::data::native {

namespace fs = std::filesystem;

namespace {

bool fileExists(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// Only a to z change; every other byte, including non-ASCII ones, stays as it is.
std::string upperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

bool isUniqueViolation(const sqlite::SqliteError& error) {
    // The extended code tells a unique or primary-key violation from other constraint failures
    // such as NOT NULL; only these two mean a duplicate key.
    return error.code() == SQLITE_CONSTRAINT_UNIQUE || error.code() == SQLITE_CONSTRAINT_PRIMARYKEY;
}

// Removes the database with its WAL, shared-memory and rollback-journal companions, ignoring files
// that are absent or cannot be removed.
void removeDatabaseFiles(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
    fs::remove(fs::path(path.string() + "-wal"), ignored);
    fs::remove(fs::path(path.string() + "-shm"), ignored);
    fs::remove(fs::path(path.string() + "-journal"), ignored);
}

// Runs the statements of a change to the file as one transaction of its own, or inside the
// transaction in progress.
class WriteScope {
public:
    explicit WriteScope(sqlite::Database& database) : database_(database) {
        nested_ = database_.inTransaction();
        // BEGIN IMMEDIATE takes the write lock at once, so a conflict fails before any statement
        // runs; inside a transaction a savepoint lets this change alone be undone without ending
        // the outer one.
        database_.execute(nested_ ? "SAVEPOINT native_write" : "BEGIN IMMEDIATE");
    }
    ~WriteScope() {
        // Reached without commit when a statement threw; rolling back to the savepoint and then
        // releasing it leaves the outer transaction as it was before this scope.
        if (done_) {
            return;
        }
        try {
            database_.execute(nested_ ? "ROLLBACK TO native_write; RELEASE native_write"
                                      : "ROLLBACK");
        } catch (const sqlite::SqliteError&) {
            // Nothing more can be undone.
        }
    }
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;

    void commit() {
        database_.execute(nested_ ? "RELEASE native_write" : "COMMIT");
        done_ = true;
    }

private:
    sqlite::Database& database_;
    bool nested_ = false;
    bool done_ = false;
};

} // namespace

// Builds the SQL once per driver: insertRow_ lists the schema's columns with one placeholder each,
// e.g. three columns give VALUES (?, ?, ?), in the order bindColumns binds them from parameter 1.
NativeDriver::NativeDriver(DriverContext context) : Driver(std::move(context)) {
    const NativeName parts = splitNativeName(name());
    path_ = nativeFilePath(name());
    schema_ = makeSchema(table(), parts.table);
    quotedTable_ = sqlite::quoteIdentifier(schema_.table);
    selectList_ = "rowid, " + schema_.columnList();
    std::string placeholders;
    for (std::size_t c = 0; c < schema_.columns.size(); ++c) {
        placeholders += c == 0 ? "?" : ", ?";
    }
    insertRow_ = "INSERT INTO " + quotedTable_ + " (" + schema_.columnList() + ") VALUES (" +
                 placeholders + ")";

    // Every field of any key goes in once, in field order, so a position carries the key values a
    // cursor needs to place a row that has since been deleted.
    std::set<std::size_t> keyFields;
    for (const KeyDeclaration& key : table().keys) {
        for (const KeyComponent& component : key.components) {
            keyFields.insert(component.field);
        }
    }
    // The row id takes 8 bytes; e.g. key fields of 10 and 30 bytes give 48. Above 512 bytes
    // positionFields_ stays empty and a position holds the row id alone.
    std::size_t bytes = sizeof(std::int64_t);
    for (const std::size_t field : keyFields) {
        bytes += table().fields[field].size();
    }
    if (bytes <= 512) {
        positionFields_.assign(keyFields.begin(), keyFields.end());
    }
}

NativeDriver::~NativeDriver() {
    close();
}

// ---- errors -----------------------------------------------------------------------------

void NativeDriver::fail(const sqlite::SqliteError& error) const {
    setErrorOf(error, path_);
}

void setErrorOf(const sqlite::SqliteError& error, const std::filesystem::path& path) {
    // Maps SQLite's primary code to a runtime error; codes not named here, and constraint failures
    // other than unique ones, become a file-system error carrying SQLite's code and text.
    switch (error.primaryCode()) {
    case SQLITE_CONSTRAINT:
        if (isUniqueViolation(error)) {
            rt::setError(rt::error::CreatesDuplicateKey);
            return;
        }
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        rt::setError(rt::error::FileIsAlreadyLocked, std::to_string(error.code()), error.what());
        return;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        rt::setError(rt::error::InvalidDataFile, std::to_string(error.code()), error.what());
        return;
    case SQLITE_CANTOPEN:
        // SQLite reports a missing file and a refused one with the same code; the file's existence
        // tells them apart.
        if (!fileExists(path)) {
            rt::setError(rt::error::FileNotFound);
            return;
        }
        rt::setError(rt::error::AccessDenied, std::to_string(error.code()), error.what());
        return;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        rt::setError(rt::error::AccessDenied, std::to_string(error.code()), error.what());
        return;
    default:
        break;
    }
    rt::setFileSystemError(std::to_string(error.code()), error.what());
}

bool NativeDriver::requireOpen() const {
    if (!isOpen()) {
        rt::setError(rt::error::FileNotOpen);
        return false;
    }
    return true;
}

bool NativeDriver::mayWrite() const {
    // Without a ticket nothing is refused here; with one, its access nibble decides.
    if (ticket_ && !ticket_->mayWrite()) {
        rt::setError(rt::error::AccessDenied);
        return false;
    }
    return true;
}

// ---- open, close, create ------------------------------------------------------------------

bool NativeDriver::open(int mode) {
    if (isOpen()) {
        rt::setError(rt::error::FileAlreadyOpen);
        return false;
    }
    // recoverSeconds_ comes from send("Recover=N") and is reset to -1 after every outcome, so
    // recovery applies to one open only; at -1 giveUp is now and a locked file fails on the first
    // try.
    const int waitSeconds = recoverSeconds_;
    const auto giveUp =
        std::chrono::steady_clock::now() + std::chrono::seconds(std::max(0, waitSeconds));
    for (;;) {
        if (openChecked(mode)) {
            recoverSeconds_ = -1;
            return true;
        }
        // Only a lock conflict is retried, every 50 ms with the runtime lock released so a holder
        // on another thread can finish; e.g. Recover=3 retries for about three seconds.
        if (rt::errorCode() != rt::error::FileIsAlreadyLocked ||
            std::chrono::steady_clock::now() >= giveUp) {
            recoverSeconds_ = -1;
            return false;
        }
        rt::RuntimeUnlock unlock;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool NativeDriver::openChecked(int mode) {
    if (!fileExists(path_)) {
        rt::setError(rt::error::FileNotFound);
        return false;
    }
    // The sharing mode is registered before the connection opens; each failure below releases both
    // again.
    ticket_ = ShareTicket::acquire(path_, mode);
    if (!ticket_) {
        rt::setError(rt::error::FileIsAlreadyLocked);
        return false;
    }
    try {
        connection_ = NativeConnection::forThread(path_, false);
        // During a recovering open statements wait for SQLite's locks as long as the recovery
        // allows; the default is restored afterwards whether or not the checks pass.
        if (recoverSeconds_ >= 0) {
            connection_->setLockTimeout(std::chrono::seconds(recoverSeconds_));
        }
        // recover runs only when recovery was asked for, and only after the table, its columns and
        // its indexes matched.
        const bool ready = checkFile() && (recoverSeconds_ < 0 || recover());
        connection_->setLockTimeout(NativeConnection::defaultLockTimeout);
        if (ready) {
            rt::clearError();
            return true;
        }
    } catch (const sqlite::SqliteError& error) {
        fail(error);
    }
    connection_.reset();
    ticket_.reset();
    return false;
}

bool NativeDriver::checkFile() {
    if (!tableExists(*connection_)) {
        rt::setError(rt::error::FileNotFound);
        return false;
    }
    if (!layoutMatches()) {
        rt::setError(rt::error::InvalidRecordDeclaration);
        return false;
    }
    if (!indexesMatch()) {
        rt::setError(rt::error::KeyFileMustBeRebuilt);
        return false;
    }
    return true;
}

bool NativeDriver::tableExists(NativeConnection& connection) const {
    StatementUse query(connection.statement(
        "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"));
    query->bindText(1, schema_.table);
    return query->step() && query->columnInteger(0) > 0;
}

bool NativeDriver::layoutMatches() {
    StatementUse query(
        connection_->statement("SELECT name, type FROM pragma_table_info(?1) ORDER BY cid"));
    query->bindText(1, schema_.table);
    std::size_t column = 0;
    while (query->step()) {
        // Columns must match in number, order, name and declared type, ignoring ASCII case; an
        // extra stored column fails the first test, a missing one the final count.
        if (column >= schema_.columns.size() ||
            upperAscii(query->columnText(0)) != upperAscii(schema_.columns[column].name) ||
            upperAscii(query->columnText(1)) != upperAscii(schema_.columns[column].type)) {
            return false;
        }
        ++column;
    }
    return column == schema_.columns.size();
}

bool NativeDriver::indexesMatch() {
    // Indexes that SQLite makes itself have no SQL and are left out; the rest must match the
    // schema's indexes exactly, name and stored SQL text alike, with none extra or missing.
    StatementUse query(connection_->statement(
        "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 COLLATE NOCASE"
        " AND sql IS NOT NULL"));
    query->bindText(1, schema_.table);
    std::set<std::pair<std::string, std::string>> found;
    while (query->step()) {
        found.emplace(std::string(query->columnText(0)), std::string(query->columnText(1)));
    }
    std::set<std::pair<std::string, std::string>> expected;
    for (const NativeIndex& index : schema_.indexes) {
        expected.emplace(index.name, index.createSql);
    }
    return found == expected;
}

bool NativeDriver::recover() {
    auto check = [this] {
        StatementUse query(connection_->statement("PRAGMA quick_check"));
        // quick_check passes only as a single row reading ok; any other row, or a second row,
        // counts as damage.
        return query->step() && query->columnText(0) == "ok" && !query->step();
    };
    if (check()) {
        return true;
    }
    // Rebuilding the table's indexes from its rows is the one repair tried; if the check still
    // fails the file is reported invalid.
    connection_->database().execute("REINDEX " + quotedTable_);
    if (check()) {
        return true;
    }
    rt::setError(rt::error::InvalidDataFile);
    return false;
}

bool NativeDriver::close() {
    if (!isOpen()) {
        return true;
    }
    // A running stream is committed first, so its rows are kept; a transaction this table began is
    // undone instead.
    flush();
    if (ownTransaction_) {
        rollback();
    }
    current_.reset();
    // Releases this table's share; the connection closes only when no other table of the file on
    // this thread holds it.
    connection_.reset();
    ticket_.reset();
    return true;
}

void NativeDriver::dropIndexes(sqlite::Database& database) {
    std::vector<std::string> names;
    {
        auto query = database.prepare("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                      "tbl_name = ?1 COLLATE NOCASE AND sql IS NOT NULL");
        query.bindText(1, schema_.table);
        while (query.step()) {
            names.emplace_back(query.columnText(0));
        }
    }
    for (const std::string& index : names) {
        database.execute("DROP INDEX " + sqlite::quoteIdentifier(index));
    }
}

void NativeDriver::createIndexes(sqlite::Database& database) {
    for (const NativeIndex& index : schema_.indexes) {
        database.execute(index.createSql);
    }
}

void NativeDriver::makeTable(sqlite::Database& database) {
    // Drop and create share one scope, so a failure leaves the old table and its indexes as they
    // were.
    WriteScope scope(database);
    database.execute("DROP TABLE IF EXISTS " + quotedTable_);
    database.execute(schema_.createTableSql);
    createIndexes(database);
    scope.commit();
}

bool NativeDriver::create() {
    // Replacing the table is refused while any open of the file is registered, from this thread or
    // another.
    if (isOpen() || !ShareTicket::isUnused(path_)) {
        rt::setError(rt::error::AccessDenied);
        return false;
    }
    for (int attempt = 0;; ++attempt) {
        try {
            auto connection = NativeConnection::forThread(path_, true);
            makeTable(connection->database());
            rt::clearError();
            return true;
        } catch (const sqlite::SqliteError& error) {
            // A file that is no database is replaced by a new one, as creating a file does.
            if (attempt == 0 && error.primaryCode() == SQLITE_NOTADB) {
                removeDatabaseFiles(path_);
                continue;
            }
            if (error.primaryCode() == SQLITE_CANTOPEN) {
                std::error_code ignored;
                const bool folderMissing =
                    !path_.parent_path().empty() && !fs::is_directory(path_.parent_path(), ignored);
                rt::setError(folderMissing ? rt::error::FileNotFound : rt::error::AccessDenied,
                             std::to_string(error.code()), error.what());
                return false;
            }
            fail(error);
            return false;
        }
    }
}

bool NativeDriver::buildKeys() {
    if (!fileExists(path_)) {
        rt::setError(rt::error::FileNotFound);
        return false;
    }
    try {
        // An open table reuses its connection, so the rebuild runs as a savepoint inside a
        // transaction in progress.
        auto connection = isOpen() ? connection_ : NativeConnection::forThread(path_, false);
        auto& database = connection->database();
        if (!tableExists(*connection)) {
            rt::setError(rt::error::FileNotFound);
            return false;
        }
        WriteScope scope(database);
        dropIndexes(database);
        createIndexes(database);
        scope.commit();
        rt::clearError();
        return true;
    } catch (const sqlite::SqliteError& error) {
        fail(error);
        return false;
    }
}

bool NativeDriver::empty() {
    if (!requireOpen() || !mayWrite()) {
        return false;
    }
    try {
        // Runs on the open connection with no scope of its own, so inside a transaction the
        // emptying is undone along with it.
        connection_->database().execute("DELETE FROM " + quotedTable_);
        current_.reset();
        rt::clearError();
        return true;
    } catch (const sqlite::SqliteError& error) {
        fail(error);
        return false;
    }
}

// ---- reading ------------------------------------------------------------------------------

std::optional<NativeRow> NativeDriver::rowAt(std::int64_t rowid) {
    // A row id that is gone, e.g. after a delete on another connection, gives nullopt; SQLite
    // errors reach the caller.
    StatementUse query(connection_->statement("SELECT " + selectList_ + " FROM " + quotedTable_ +
                                              " WHERE rowid = ?1"));
    query->bindInteger(1, rowid);
    if (!query->step()) {
        return std::nullopt;
    }
    NativeRow row;
    readRow(*query, table(), schema_, row);
    return row;
}

void NativeDriver::accept(NativeRow row) {
    // The runtime record and the thread's BLOB values take the row's contents, and current_ keeps
    // a copy for the change check of put and erase.
    copyRecord(table(), row.record.data(), record());
    if (auto* threadBlobs = blobs(); threadBlobs != nullptr) {
        *threadBlobs = row.blobs;
    }
    current_ = std::move(row);
}

std::unique_ptr<Cursor> NativeDriver::cursor(const CursorSpec& spec) {
    if (!requireOpen()) {
        return nullptr;
    }
    return makeNativeCursor(*this, spec);
}

bool NativeDriver::get(const KeyDeclaration& key) {
    if (!requireOpen()) {
        return false;
    }
    std::string where;
    std::string order;
    for (std::size_t c = 0; c < key.components.size(); ++c) {
        // Among rows equal in every component the lowest row id wins; e.g. components a and b give
        // WHERE a = ?1 AND b = ?2 ORDER BY a ASC, b ASC, rowid LIMIT 1.
        const std::string term = componentTerm(table(), key, key.components[c]);
        where += (c == 0 ? "" : " AND ") + term + " = ?" + std::to_string(c + 1);
        order += term + (key.components[c].descending ? " DESC, " : " ASC, ");
    }
    try {
        StatementUse query(connection_->statement("SELECT " + selectList_ + " FROM " +
                                                  quotedTable_ + " WHERE " + where + " ORDER BY " +
                                                  order + "rowid LIMIT 1"));
        for (std::size_t c = 0; c < key.components.size(); ++c) {
            bindField(*query, static_cast<int>(c + 1), table().fields[key.components[c].field],
                      record());
        }
        if (!query->step()) {
            rt::setError(rt::error::RecordNotFound);
            return false;
        }
        NativeRow row;
        readRow(*query, table(), schema_, row);
        accept(std::move(row));
        rt::clearError();
        return true;
    } catch (const sqlite::SqliteError& error) {
        fail(error);
        return false;
    }
}

bool NativeDriver::reget(const Position& position) {
    if (!requireOpen()) {
        return false;
    }
    const auto place = decodePosition(position);
    if (!place) {
        rt::setError(rt::error::RecordNotFound);
        return false;
    }
    try {
        auto row = rowAt(place->rowid);
        if (!row) {
            rt::setError(rt::error::RecordNotFound);
            return false;
        }
        accept(std::move(*row));
        rt::clearError();
        return true;
    } catch (const sqlite::SqliteError& error) {
        fail(error);
        return false;
    }
}

std::optional<std::int64_t> NativeDriver::records() {
    if (!requireOpen()) {
        return std::nullopt;
    }
    try {
        StatementUse query(connection_->statement("SELECT count(*) FROM " + quotedTable_));
        // count(*) always yields one row, so the step's result is not checked.
        query->step();
        rt::clearError();
        return query->columnInteger(0);
    } catch (const sqlite::SqliteError& error) {
        fail(error);
        return std::nullopt;
    }
}

Position NativeDriver::position() const {
    return current_ ? encodePosition(*current_) : Position();
}

Position NativeDriver::encodePosition(const NativeRow& row) const {
    // The layout is the row id's 8 bytes in the machine's byte order, then each position field's
    // bytes at its declared size, in field order.
    Position position(sizeof row.rowid, '\0');
    std::memcpy(position.data(), &row.rowid, sizeof row.rowid);
    for (const std::size_t field : positionFields_) {
        const FieldDeclaration& declaration = table().fields[field];
        position.append(reinterpret_cast<const char*>(row.record.data() + declaration.offset),
                        declaration.size());
    }
    return position;
}

std::optional<NativeRow> NativeDriver::decodePosition(const Position& position) const {
    // Shorter than a row id means no row, e.g. the empty Position of a driver with no current row.
    if (position.size() < sizeof(std::int64_t)) {
        return std::nullopt;
    }
    NativeRow row = emptyRow(table());
    std::memcpy(&row.rowid, position.data(), sizeof row.rowid);
    std::size_t at = sizeof row.rowid;
    for (const std::size_t field : positionFields_) {
        const FieldDeclaration& declaration = table().fields[field];
        // A shorter position, e.g. one made while positionFields_ was empty, fills only the fields
        // it holds; the rest stay as emptyRow left them.
        if (at + declaration.size() > position.size()) {
            break;
        }
        std::memcpy(row.record.data() + declaration.offset, position.data() + at,
                    declaration.size());
        at += declaration.size();
    }
    return row;
}

// ---- writing ------------------------------------------------------------------------------

bool NativeDriver::currentRowUnchanged() {
    // Compares the stored row with the one last read or written, record bytes and BLOBs alike; a
    // row deleted meanwhile counts as changed.
    const auto stored = rowAt(current_->rowid);
    return stored && sameRecord(table(), stored->record.data(), current_->record.data()) &&
           stored->blobs == current_->blobs;
}

bool NativeDriver::writeChecked(const std::function<void()>& write) {
    try {
        WriteScope scope(connection_->database());
        write();
        scope.commit();
        rt::clearError();
        return true;
    } catch (const sqlite::SqliteError& error) {
        fail(error);
        return false;
    }
}

bool NativeDriver::writeOneStatement(const std::function<void()>& write) {
    // Outside a transaction the statement gets a scope of its own; inside one it runs without a
    // savepoint, as a single statement.
    if (!connection_->database().inTransaction()) {
        return writeChecked(write);
    }
    try {
        write();
        rt::clearError();
        return true;
    } catch (const sqlite::SqliteError& error) {
        fail(error);
        return false;
    }
}

bool NativeDriver::add() {
    if (!requireOpen() || !mayWrite()) {
        return false;
    }
    return writeOneStatement([&] {
        StatementUse insert(connection_->statement(insertRow_));
        // Declared after insert, so it ends before the statement is reset; the texts bound below
        // are borrowed from the record rather than copied.
        const BorrowedBindings borrowed(*insert);
        bindColumns(*insert, 1, table(), schema_, record(), blobs(), TextBinding::borrowed);
        insert->step();
        NativeRow row = emptyRow(table());
        row.rowid = connection_->database().lastInsertRowid();
        copyRecord(table(), record(), row.record.data());
        if (const auto* threadBlobs = blobs(); threadBlobs != nullptr) {
            row.blobs = *threadBlobs;
        }
        current_ = std::move(row);
    });
}

bool NativeDriver::put() {
    std::string assignments;
    // Parameters 1 to n take the columns and n+1 the row id; e.g. three columns end the statement
    // in WHERE rowid = ?4.
    for (std::size_t c = 0; c < schema_.columns.size(); ++c) {
        assignments += (c == 0 ? "" : ", ") + sqlite::quoteIdentifier(schema_.columns[c].name) +
                       " = ?" + std::to_string(c + 1);
    }
    return writeCurrentRow([&] {
        StatementUse update(connection_->statement("UPDATE " + quotedTable_ + " SET " +
                                                   assignments + " WHERE rowid = ?" +
                                                   std::to_string(schema_.columns.size() + 1)));
        bindColumns(*update, 1, table(), schema_, record(), blobs());
        update->bindInteger(static_cast<int>(schema_.columns.size() + 1), current_->rowid);
        update->step();
        // current_ takes the written values, so a second put by this driver finds the row
        // unchanged.
        copyRecord(table(), record(), current_->record.data());
        if (const auto* threadBlobs = blobs(); threadBlobs != nullptr) {
            current_->blobs = *threadBlobs;
        }
    });
}

bool NativeDriver::erase() {
    const bool erased = writeCurrentRow([&] {
        StatementUse remove(
            connection_->statement("DELETE FROM " + quotedTable_ + " WHERE rowid = ?1"));
        remove->bindInteger(1, current_->rowid);
        remove->step();
    });
    if (erased) {
        current_.reset();
    }
    return erased;
}

bool NativeDriver::writeCurrentRow(const std::function<void()>& write) {
    if (!requireOpen() || !mayWrite()) {
        return false;
    }
    if (!current_) {
        rt::setError(rt::error::RecordNotAvailable);
        return false;
    }
    bool changedElsewhere = false;
    // The check and the write share one transaction, so between them no other connection can
    // change the row.
    const bool written = writeChecked([&] {
        if (!currentRowUnchanged()) {
            changedElsewhere = true;
            // The throw undoes the scope; the error that fail sets is then replaced by the
            // record-changed error.
            throw sqlite::SqliteError(SQLITE_ABORT, "changed by another station");
        }
        write();
    });
    if (changedElsewhere) {
        rt::setError(rt::error::RecordChangedByAnotherStation);
    }
    return written;
}

// ---- transactions and bulk writes ---------------------------------------------------------

bool NativeDriver::begin(std::chrono::milliseconds lockTimeout) {
    if (!requireOpen()) {
        return false;
    }
    auto& database = connection_->database();
    if (database.inTransaction()) {
        // Another table of the same file on this thread began it, or a stream is running:
        // this table takes part in that transaction.
        rt::clearError();
        return true;
    }
    try {
        // The longer wait lasts for the whole transaction and returns to the default when it ends
        // or fails to begin.
        connection_->setLockTimeout(lockTimeout);
        database.execute("BEGIN IMMEDIATE");
        ownTransaction_ = true;
        rt::clearError();
        return true;
    } catch (const sqlite::SqliteError& error) {
        connection_->setLockTimeout(NativeConnection::defaultLockTimeout);
        fail(error);
        return false;
    }
}

bool NativeDriver::commit() {
    return endTransaction(TransactionEnd::commit);
}

bool NativeDriver::rollback() {
    return endTransaction(TransactionEnd::rollback);
}

bool NativeDriver::endTransaction(TransactionEnd end) {
    if (!isOpen()) {
        rt::clearError();
        return true;
    }
    auto& database = connection_->database();
    try {
        if (database.inTransaction()) {
            // With no transaction open, e.g. one already ended through another table of the file,
            // only this table's state is reset.
            database.execute(end == TransactionEnd::commit ? "COMMIT" : "ROLLBACK");
        }
        ownTransaction_ = false;
        streaming_ = false;
        connection_->setLockTimeout(NativeConnection::defaultLockTimeout);
        if (end == TransactionEnd::rollback) {
            // The row as remembered may not be in the file any more.
            current_.reset();
        }
        rt::clearError();
        return true;
    } catch (const sqlite::SqliteError& error) {
        fail(error);
        return false;
    }
}

void NativeDriver::stream() {
    if (!requireOpen()) {
        return;
    }
    auto& database = connection_->database();
    // Inside a transaction the stream joins it and streaming_ stays false, so flush commits
    // nothing and the transaction's owner ends it.
    if (database.inTransaction()) {
        rt::clearError();
        return;
    }
    try {
        database.execute("BEGIN IMMEDIATE");
        streaming_ = true;
        rt::clearError();
    } catch (const sqlite::SqliteError& error) {
        fail(error);
    }
}

void NativeDriver::flush() {
    if (!isOpen() || !streaming_) {
        return;
    }
    streaming_ = false;
    try {
        if (connection_->database().inTransaction()) {
            connection_->database().execute("COMMIT");
        }
        rt::clearError();
    } catch (const sqlite::SqliteError& error) {
        fail(error);
    }
}

bool NativeDriver::send(std::string_view option) {
    // "Recover=N" (any case, blanks allowed around "="): recovery on the next open.
    const std::string text = upperAscii(option);
    // e.g. " recover = 5 " gives RECOVER and 5; a missing, unreadable or negative number gives 0,
    // and any other option is accepted and ignored.
    const auto equals = text.find('=');
    std::string name = text.substr(0, equals);
    std::erase(name, ' ');
    if (name == "RECOVER") {
        int seconds = 0;
        if (equals != std::string::npos) {
            std::string value = text.substr(equals + 1);
            std::erase(value, ' ');
            std::from_chars(value.data(), value.data() + value.size(), seconds);
        }
        // 0 still asks for recovery: the next open makes one attempt with a zero lock wait, then
        // checks and repairs the file.
        recoverSeconds_ = std::max(0, seconds);
    }
    rt::clearError();
    return true;
}

} // namespace rt::data::native
