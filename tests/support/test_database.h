#pragma once

// A database of its own for one test program: created with a unique name on the private
// MariaDB (connection from VOMAR_ODBC_DSN, VOMAR_DB_USER, VOMAR_DB_PASSWORD) and dropped
// again at the end.

#include "runtime/core/error.h"
#include "runtime/data/odbc/api.h"
#include "runtime/data/odbc/owner.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

class TestDatabase {
public:
    // Whether the environment names a database server.
    static bool available() { return std::getenv("VOMAR_ODBC_DSN") != nullptr; }

    TestDatabase() {
        static std::atomic<int> counter{0};
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        name_ = "vt_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" +
                std::to_string(now % 1000000);
        admin_ =
            rt::data::odbc::Connection::connect(rt::data::odbcConnectionString(rt::data::OdbcOwner{
                env("VOMAR_ODBC_DSN"), env("VOMAR_DB_USER"), env("VOMAR_DB_PASSWORD"), ""}));
        if (admin_) {
            admin_->execute("CREATE DATABASE `" + name_ +
                            "` CHARACTER SET cp1250 COLLATE cp1250_croatian_ci");
        }
    }

    ~TestDatabase() {
        if (admin_) {
            admin_->execute("DROP DATABASE IF EXISTS `" + name_ + "`");
        }
    }

    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    bool ok() const { return admin_ != nullptr; }
    const std::string& name() const { return name_; }

    // The owner string of the system: "DSN,user,password,database=NAME".
    std::string owner() const {
        return env("VOMAR_ODBC_DSN") + "," + env("VOMAR_DB_USER") + "," + env("VOMAR_DB_PASSWORD") +
               ",database=" + name_;
    }

    // Runs a statement as the test's administrator connection.
    bool execute(const std::string& sql) { return admin_ && admin_->execute(sql); }

    // The rows of a query on the administrator connection (which has no current database:
    // qualify the names), each cell as text of any length, NULL as "NULL".
    std::vector<std::vector<std::string>> rows(const std::string& sql) {
        std::vector<std::vector<std::string>> result;
        rt::data::odbc::Statement statement(admin_);
        if (!admin_ || !statement.executeDirect(sql)) {
            return result;
        }
        rt::data::odbc::Row row;
        bool failed = false;
        while (statement.fetch(row, failed)) {
            auto& cells = result.emplace_back();
            for (const auto& cell : row) {
                cells.push_back(cell.value_or("NULL"));
            }
        }
        return result;
    }

private:
    static std::string env(const char* name) {
        const char* v = std::getenv(name);
        return v == nullptr ? std::string() : std::string(v);
    }

    std::string name_;
    std::shared_ptr<rt::data::odbc::Connection> admin_;
};
