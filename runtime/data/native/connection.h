#pragma once

// Connections of the native driver. Each thread has one SQLite connection per native file
// that it has open, shared by the tables of that file on the thread (so one transaction
// covers all of them); it closes when the thread's last table of that file closes.
//
// Besides SQLite's own locking the driver keeps the sharing modes of the system's opens
// within the process: an open that asks for access that an earlier open of the same file
// denies (or that denies access that an earlier open holds) fails with 32.

#include "runtime/data/native/sqlite.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace rt::data::native {

class NativeConnection {
public:
    // The calling thread's connection to `path`, opened (and the file created, when
    // `create`) on first use. Throws sqlite::SqliteError.
    static std::shared_ptr<NativeConnection> forThread(const std::filesystem::path& path,
                                                       bool create);

    explicit NativeConnection(sqlite::Database database);
    ~NativeConnection();
    NativeConnection(const NativeConnection&) = delete;
    NativeConnection& operator=(const NativeConnection&) = delete;

    sqlite::Database& database() noexcept { return database_; }

    // A prepared statement for `sql`, kept for reuse on this connection. The caller resets it
    // when done (StatementUse does).
    sqlite::Statement& statement(const std::string& sql);

    // How long a statement waits for another connection's lock before it fails with
    // SQLITE_BUSY. The runtime lock is released while it waits.
    void setLockTimeout(std::chrono::milliseconds timeout) noexcept { lockTimeout_ = timeout; }
    std::chrono::milliseconds lockTimeout() const noexcept { return lockTimeout_; }

    // The default wait for locks outside transactions.
    static constexpr std::chrono::milliseconds defaultLockTimeout{5000};

private:
    static int onBusy(void* self, int attempts);

    sqlite::Database database_;
    std::map<std::string, sqlite::Statement> statements_;
    std::chrono::milliseconds lockTimeout_ = defaultLockTimeout;
    std::chrono::steady_clock::time_point waitStarted_{};
};

// Resets a statement when the use ends, so that no read stays half done.
class StatementUse {
public:
    explicit StatementUse(sqlite::Statement& statement) : statement_(statement) {}
    ~StatementUse() { statement_.reset(); }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    sqlite::Statement* operator->() { return &statement_; }
    sqlite::Statement& operator*() { return statement_; }

private:
    sqlite::Statement& statement_;
};

// One open of a native file registered with its sharing mode; released on destruction.
class ShareTicket {
public:
    // Registers an open of `path` with the system's open mode (access in the low nibble:
    // 0 read, 1 write, 2 both; sharing in the high nibble: 1 deny all, 2 deny write,
    // 3 deny read, 4 or 0 deny none). Null when an earlier open conflicts.
    static std::unique_ptr<ShareTicket> acquire(const std::filesystem::path& path, int mode);
    // True when the file has no registered open at all (another thread's or this one's).
    static bool isUnused(const std::filesystem::path& path);

    ~ShareTicket();
    ShareTicket(const ShareTicket&) = delete;
    ShareTicket& operator=(const ShareTicket&) = delete;

    bool mayRead() const noexcept;
    bool mayWrite() const noexcept;

private:
    ShareTicket(std::string key, std::uint64_t id, int mode)
        : key_(std::move(key)), id_(id), mode_(mode) {}

    std::string key_;
    std::uint64_t id_;
    int mode_;
};

// The key under which a file is known to the registries: its absolute, normalised path.
std::string fileKey(const std::filesystem::path& path);

} // namespace rt::data::native
