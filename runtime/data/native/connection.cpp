/*
 * Keeps one SQLite connection per thread and file, each with its collations, cached statements and
 * a busy handler that waits up to a per-connection timeout with the runtime lock released. A
 * separate process-wide registry records each open's sharing mode under the file's key, so
 * ShareTicket::acquire refuses a conflicting open and a ticket's destructor removes only its own
 * entry.
 */
#include "runtime/data/native/connection.h"

#include "runtime/core/runtime_lock.h"
#include "runtime/data/native/collation.h"

#include <mutex>
#include <sqlite3.h>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

namespace rt::data::native {

namespace fs = std::filesystem;

std::string fileKey(const fs::path& path) {
    std::error_code error;
    // Resolves the parts of the path that exist; on error the fallback only normalises lexically,
    // so a/./b/../c becomes a/c without touching the file system.
    fs::path absolute = fs::weakly_canonical(fs::absolute(path, error), error);
    if (error) {
        absolute = fs::absolute(path, error).lexically_normal();
    }
    return absolute.string();
}

// ---- connections --------------------------------------------------------------------

std::shared_ptr<NativeConnection> NativeConnection::forThread(const fs::path& path, bool create) {
    // The map holds weak pointers, so a connection lives only while some table holds it, and a
    // second table of the same file on this thread gets the same connection and therefore shares
    // its transaction.
    thread_local std::unordered_map<std::string, std::weak_ptr<NativeConnection>> connections;
    const std::string key = fileKey(path);
    if (auto existing = connections[key].lock()) {
        return existing;
    }
    auto database = sqlite::Database::open(path, create ? sqlite::Database::Mode::CreateIfMissing
                                                        : sqlite::Database::Mode::OpenExisting);
    auto connection = std::make_shared<NativeConnection>(std::move(database));
    try {
        connection->database().execute("PRAGMA journal_mode=WAL");
    } catch (const sqlite::SqliteError& error) {
        // Another connection may hold the file in a mode that does not allow the switch now;
        // the file works in its present mode. A file that is no database fails here.
        if (error.primaryCode() != SQLITE_BUSY && error.primaryCode() != SQLITE_LOCKED) {
            throw;
        }
    }
    connection->database().execute("PRAGMA synchronous=NORMAL");
    // Drop the entries of connections that have closed meanwhile.
    std::erase_if(connections, [](const auto& entry) { return entry.second.expired(); });
    connections[key] = connection;
    return connection;
}

NativeConnection::NativeConnection(sqlite::Database database) : database_(std::move(database)) {
    registerCollations(database_);
    sqlite3_busy_handler(database_.handle(), &NativeConnection::onBusy, this);
}

NativeConnection::~NativeConnection() {
    // Statements must be finalised before the connection closes.
    statements_.clear();
    if (database_ && database_.inTransaction()) {
        try {
            database_.execute("ROLLBACK");
        } catch (const sqlite::SqliteError&) {
            // Closing the connection rolls back as well.
        }
    }
}

sqlite::Statement& NativeConnection::statement(const std::string& sql) {
    auto found = statements_.find(sql);
    if (found == statements_.end()) {
        found = statements_.emplace(sql, database_.prepare(sql)).first;
    }
    return found->second;
}

int NativeConnection::onBusy(void* self, int attempts) {
    auto* connection = static_cast<NativeConnection*>(self);
    const auto now = std::chrono::steady_clock::now();
    // SQLite passes 0 on the first call of each wait, which starts the clock; e.g. with 5000 ms
    // the handler sleeps 1 ms for attempts 0 to 9, then 10 ms, and returns 0 (giving SQLITE_BUSY)
    // once 5 s have passed.
    if (attempts == 0) {
        connection->waitStarted_ = now;
    }
    if (now - connection->waitStarted_ >= connection->lockTimeout_) {
        return 0;
    }
    // Another thread of this process may hold the lock and need the runtime lock to let go.
    rt::RuntimeUnlock unlock;
    std::this_thread::sleep_for(std::chrono::milliseconds(attempts < 10 ? 1 : 10));
    return 1;
}

// ---- sharing modes -------------------------------------------------------------------

namespace {

struct Open {
    std::uint64_t id;
    int mode;
};

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::string, std::vector<Open>> opens;
    std::uint64_t nextId = 1;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

// Low nibble 0 (read) or 2 (both) reads; 1 or 2 writes.
bool reads(int mode) {
    return (mode & 0x0f) == 0 || (mode & 0x0f) == 2;
}
bool writes(int mode) {
    return (mode & 0x0f) == 1 || (mode & 0x0f) == 2;
}
// High nibble 1 denies both, 2 denies write, 3 denies read; any other value denies nothing.
bool deniesRead(int mode) {
    return (mode & 0xf0) == 0x10 || (mode & 0xf0) == 0x30;
}
bool deniesWrite(int mode) {
    return (mode & 0xf0) == 0x10 || (mode & 0xf0) == 0x20;
}

// Checked both ways: an earlier 0x20 (read, deny write) conflicts with a later 0x01 (write), and
// an earlier 0x01 conflicts with a later 0x20, which would deny the write already held.
bool conflicts(int earlier, int later) {
    return (reads(later) && deniesRead(earlier)) || (writes(later) && deniesWrite(earlier)) ||
           (reads(earlier) && deniesRead(later)) || (writes(earlier) && deniesWrite(later));
}

} // namespace

std::unique_ptr<ShareTicket> ShareTicket::acquire(const fs::path& path, int mode) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::string key = fileKey(path);
    auto& opens = r.opens[key];
    for (const Open& open : opens) {
        if (conflicts(open.mode, mode)) {
            return nullptr;
        }
    }
    // Ids are unique within the process, so two opens with the same mode still remove only their
    // own entries.
    const std::uint64_t id = r.nextId++;
    opens.push_back({id, mode});
    return std::unique_ptr<ShareTicket>(new ShareTicket(std::move(key), id, mode));
}

bool ShareTicket::isUnused(const fs::path& path) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const auto found = r.opens.find(fileKey(path));
    return found == r.opens.end() || found->second.empty();
}

ShareTicket::~ShareTicket() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto found = r.opens.find(key_);
    if (found == r.opens.end()) {
        return;
    }
    std::erase_if(found->second, [this](const Open& open) { return open.id == id_; });
    if (found->second.empty()) {
        r.opens.erase(found);
    }
}

bool ShareTicket::mayRead() const noexcept {
    return reads(mode_);
}
bool ShareTicket::mayWrite() const noexcept {
    return writes(mode_);
}

} // namespace rt::data::native
