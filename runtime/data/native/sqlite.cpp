/*
 * Implements the RAII layer over the SQLite C API. Database::open yields a connection owned by a
 * unique_ptr that closes it. prepare hands out Statements that finalize their own handle and keep
 * the raw connection pointer for error codes and messages. Every failing call becomes a
 * SqliteError carrying the extended result code, with the connection's message when it still
 * describes that same failure.
 */
#include "runtime/data/native/sqlite.h"

#include <climits>
#include <sqlite3.h>

namespace rt::data::sqlite {

namespace {

// The connection's last error may belong to an earlier call, so its message is used only when its
// code equals this result; otherwise the generic text for the code is used.
std::string messageOf(sqlite3* connection, int result) {
    if (connection != nullptr && sqlite3_errcode(connection) == result) {
        return sqlite3_errmsg(connection);
    }
    return sqlite3_errstr(result);
}

// SQLite takes lengths as int, so anything above INT_MAX is refused with SQLITE_TOOBIG before the
// call rather than cut by the cast.
int checkedLength(std::size_t size) {
    if (size > static_cast<std::size_t>(INT_MAX)) {
        throw SqliteError(SQLITE_TOOBIG, "value too large");
    }
    return static_cast<int>(size);
}

} // namespace

SqliteError::SqliteError(int code, const std::string& message)
    : std::runtime_error(message), code_(code) {}

void Statement::Finalizer::operator()(sqlite3_stmt* statement) const noexcept {
    sqlite3_finalize(statement);
}

// The thrown code is the connection's extended code, which refines the primary one:
// SQLITE_CONSTRAINT_UNIQUE rather than SQLITE_CONSTRAINT.
void Statement::check(int result) const {
    if (result != SQLITE_OK) {
        throw SqliteError(sqlite3_extended_errcode(connection_), messageOf(connection_, result));
    }
}

void Statement::bindNull(int index) {
    check(sqlite3_bind_null(statement_.get(), index));
}

void Statement::bindInteger(int index, std::int64_t value) {
    check(sqlite3_bind_int64(statement_.get(), index, value));
}

void Statement::bindReal(int index, double value) {
    check(sqlite3_bind_double(statement_.get(), index, value));
}

void Statement::bindText(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes before returning, so the view may go stale
    // afterwards.
    check(sqlite3_bind_text(statement_.get(), index, text.data(), checkedLength(text.size()),
                            SQLITE_TRANSIENT));
}

void Statement::bindBorrowedText(int index, std::string_view text) {
    // SQLITE_STATIC makes SQLite keep only the pointer; this is why the header's lifetime rule and
    // BorrowedBindings exist.
    check(sqlite3_bind_text(statement_.get(), index, text.data(), checkedLength(text.size()),
                            SQLITE_STATIC));
}

void Statement::bindBlob(int index, std::span<const std::byte> bytes) {
    // A zero-length blob still has to be a blob, not NULL.
    static constexpr std::byte nothing{};
    // An empty span's data() may be null, and a null pointer binds NULL, so the address of a
    // static byte with length 0 is passed instead.
    check(sqlite3_bind_blob(statement_.get(), index, bytes.empty() ? &nothing : bytes.data(),
                            checkedLength(bytes.size()), SQLITE_TRANSIENT));
}

void Statement::clearBindings() {
    check(sqlite3_clear_bindings(statement_.get()));
}

int Statement::parameterCount() const {
    return sqlite3_bind_parameter_count(statement_.get());
}

bool Statement::step() {
    const int result = sqlite3_step(statement_.get());
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result == SQLITE_DONE) {
        return false;
    }
    // Code and message are read before the reset; the reset returns the statement to its start so
    // it can be run again after the exception.
    const int code = sqlite3_extended_errcode(connection_);
    std::string message = messageOf(connection_, sqlite3_errcode(connection_));
    sqlite3_reset(statement_.get());
    throw SqliteError(code, message);
}

void Statement::reset() {
    // The result of reset repeats the error of the last step, which step() has reported.
    sqlite3_reset(statement_.get());
}

int Statement::columnCount() const {
    return sqlite3_column_count(statement_.get());
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(statement_.get(), column) == SQLITE_NULL;
}

std::int64_t Statement::columnInteger(int column) const {
    return sqlite3_column_int64(statement_.get(), column);
}

double Statement::columnReal(int column) const {
    return sqlite3_column_double(statement_.get(), column);
}

std::string_view Statement::columnText(int column) const {
    // The size is taken after sqlite3_column_text so it counts the text as returned; a NULL value
    // gives a null pointer and an empty view.
    const auto* text = sqlite3_column_text(statement_.get(), column);
    const int size = sqlite3_column_bytes(statement_.get(), column);
    if (text == nullptr) {
        return {};
    }
    return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(size)};
}

std::span<const std::byte> Statement::columnBlob(int column) const {
    // A NULL value or a zero-length blob gives a null pointer, returned as an empty span.
    const void* bytes = sqlite3_column_blob(statement_.get(), column);
    const int size = sqlite3_column_bytes(statement_.get(), column);
    if (bytes == nullptr) {
        return {};
    }
    return {static_cast<const std::byte*>(bytes), static_cast<std::size_t>(size)};
}

std::string Statement::columnName(int column) const {
    const char* name = sqlite3_column_name(statement_.get(), column);
    return name == nullptr ? std::string() : std::string(name);
}

void Database::Closer::operator()(sqlite3* connection) const noexcept {
    sqlite3_close_v2(connection);
}

Database Database::open(const std::filesystem::path& path, Mode mode) {
    // NOMUTEX opens the connection without its own serialization, so it must not be used from two
    // threads at once.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (mode == Mode::CreateIfMissing) {
        flags |= SQLITE_OPEN_CREATE;
    }
    sqlite3* raw = nullptr;
    const int result = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    Database database;
    // sqlite3_open_v2 can hand back a handle even when it fails, so the handle is owned before the
    // check and closed by the Closer when the exception leaves.
    database.connection_.reset(raw);
    if (result != SQLITE_OK) {
        const int code = raw != nullptr ? sqlite3_extended_errcode(raw) : result;
        throw SqliteError(code, messageOf(raw, result));
    }
    sqlite3_extended_result_codes(raw, 1);
    return database;
}

void Database::execute(std::string_view sql) {
    // sqlite3_exec needs a NUL-terminated text, which a string_view does not promise.
    const std::string text(sql);
    char* error = nullptr;
    const int result = sqlite3_exec(connection_.get(), text.c_str(), nullptr, nullptr, &error);
    if (result != SQLITE_OK) {
        // The error text is allocated by SQLite; it is copied first and then released with
        // sqlite3_free, which accepts null.
        std::string message = error != nullptr ? error : sqlite3_errstr(result);
        sqlite3_free(error);
        throw SqliteError(sqlite3_extended_errcode(connection_.get()), message);
    }
}

Statement Database::prepare(std::string_view sql) {
    sqlite3_stmt* raw = nullptr;
    // The full length is passed, so the text need not end in NUL. Only the first statement in the
    // text is prepared, and any remainder is ignored.
    const int result = sqlite3_prepare_v3(connection_.get(), sql.data(), checkedLength(sql.size()),
                                          SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    if (result != SQLITE_OK) {
        // A failed prepare normally leaves raw null, and finalizing null does nothing.
        sqlite3_finalize(raw);
        throw SqliteError(sqlite3_extended_errcode(connection_.get()),
                          messageOf(connection_.get(), result));
    }
    return Statement(connection_.get(), raw);
}

std::int64_t Database::lastInsertRowid() const {
    return sqlite3_last_insert_rowid(connection_.get());
}

int Database::changes() const {
    return sqlite3_changes(connection_.get());
}

bool Database::inTransaction() const {
    // Autocommit is off exactly while a transaction is open.
    return sqlite3_get_autocommit(connection_.get()) == 0;
}

// For example, a"b becomes "a""b".
std::string quoteIdentifier(std::string_view name) {
    std::string quoted = "\"";
    for (const char c : name) {
        if (c == '"') {
            quoted += '"';
        }
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

} // namespace rt::data::sqlite
