/*
 * Keeps the one live statement log in an atomic pointer, which the constructor sets and the
 * destructor clears while holding a registration mutex. note first reads that pointer without
 * locking, so it returns at once when no log lives. Otherwise it holds the registration mutex, so
 * the log cannot be destroyed in the meantime, and appends the text and parameters under the log's
 * own mutex. statements, parameters and clear take that same mutex.
 */
#include "runtime/data/odbc/statement_log.h"

#include <atomic>

namespace rt::data::odbc {

namespace {

// The one log alive (a second log started meanwhile takes over until it ends).
std::atomic<StatementLog*> current{nullptr};
std::mutex registration;

} // namespace

StatementLog::StatementLog() {
    const std::lock_guard lock(registration);
    current.store(this);
}

StatementLog::~StatementLog() {
    const std::lock_guard lock(registration);
    current.store(nullptr);
}

std::vector<std::string> StatementLog::statements() const {
    const std::lock_guard lock(mutex_);
    return statements_;
}

std::vector<std::vector<Parameter>> StatementLog::parameters() const {
    const std::lock_guard lock(mutex_);
    return parameters_;
}

void StatementLog::clear() {
    const std::lock_guard lock(mutex_);
    statements_.clear();
    parameters_.clear();
}

void StatementLog::note(std::string_view sql, const std::vector<Parameter>& parameters) {
    if (current.load(std::memory_order_relaxed) == nullptr) {
        return; // the common case: nobody listens
    }
    const std::lock_guard lock(registration);
    if (StatementLog* log = current.load()) {
        const std::lock_guard own(log->mutex_);
        log->statements_.emplace_back(sql);
        log->parameters_.push_back(parameters);
    }
}

} // namespace rt::data::odbc
