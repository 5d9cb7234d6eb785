// The ODBC environment that every connection of the program shares.
#pragma once

#include <memory>
#include <mutex>
#include <sql.h>
#include <sqlext.h>

namespace rt::data::odbc {

class Environment {
public:
    Environment() {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_);
        SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    }
    ~Environment() { SQLFreeHandle(SQL_HANDLE_ENV, env_); }
    // Copies would free the one handle twice.
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;
    SQLHENV handle() const { return env_; }

    // Only a weak reference is kept, so the environment lives while some caller holds it, and the
    // first call after the last release allocates a fresh one. The mutex keeps two threads from
    // both creating one.
    static std::shared_ptr<Environment> shared() {
        static std::mutex mutex;
        static std::weak_ptr<Environment> current;
        std::lock_guard lock(mutex);
        auto env = current.lock();
        if (!env) {
            env = std::make_shared<Environment>();
            current = env;
        }
        return env;
    }

private:
    SQLHENV env_ = SQL_NULL_HENV;
};

} // namespace rt::data::odbc
