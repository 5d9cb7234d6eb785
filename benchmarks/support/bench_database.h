#pragma once

// What the benchmarks share: the private server's connection from the environment
// (source .local/db/env.sh), a database made from the base schema, and the mariadb client
// running a statement into /dev/null.

#include "runtime/core/error.h"
#include "runtime/data/odbc/api.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/datamodel/schema_script.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace benchdb {

// The award categories of a branch office: for men and for women, each range of the count of
// donations with its award.
inline constexpr const char* awardCategoriesInsert =
    "INSERT INTO katpriznanja (id, spol, min, katod, katdo, opis) VALUES "
    "(1,'M',1,1,9,'z'),(2,'M',10,10,19,'z'),(3,'M',20,20,29,'z'),(4,'M',30,30,39,'z'),"
    "(5,'M',40,40,49,'z'),(6,'M',50,50,74,'s'),(7,'M',75,75,99,'s'),(8,'M',100,100,124,'g'),"
    "(9,'M',125,125,149,'h'),(10,'M',150,150,199,'h'),(11,'M',200,200,299,'h'),"
    "(12,'Z',1,1,4,'z'),(13,'Z',5,5,9,'z'),(14,'Z',10,10,19,'z'),(15,'Z',20,20,24,'z'),"
    "(16,'Z',25,25,34,'z'),(17,'Z',35,35,54,'s'),(18,'Z',55,55,74,'s'),(19,'Z',75,75,99,'g'),"
    "(20,'Z',100,100,124,'h'),(21,'Z',125,125,149,'h'),(22,'Z',150,150,199,'h'),"
    "(23,'Z',200,200,299,'h')";

inline std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v == nullptr ? std::string() : std::string(v);
}

// The owner string of a database on the private server (no database: the server alone).
inline std::string owner(const std::string& database) {
    return env("VOMAR_ODBC_DSN") + "," + env("VOMAR_DB_USER") + "," + env("VOMAR_DB_PASSWORD") +
           (database.empty() ? std::string() : ",database=" + database);
}

// Points the program's tables at the named database of the private server, made empty when
// missing, and opens them; the server's connection (no database), or null with a message.
inline std::shared_ptr<rt::data::odbc::Connection> useDatabase(const std::string& database) {
    auto admin = rt::data::odbc::threadConnection(owner(""));
    if (!admin) {
        std::cerr << "no database connection: " << rt::fileError() << "\n";
        return nullptr;
    }
    admin->execute("CREATE DATABASE IF NOT EXISTS " + database +
                   " CHARACTER SET cp1250 COLLATE cp1250_croatian_ci");
    K_ODBC = owner(database);
    K_BAZA = database;
    OTVORITABELE();
    return admin;
}

// Drops and makes the database anew with the base schema's tables; false with a message.
inline bool makeDatabase(rt::data::odbc::Connection& admin, const std::string& database) {
    admin.execute("DROP DATABASE IF EXISTS " + database);
    if (!admin.execute("CREATE DATABASE " + database +
                       " CHARACTER SET cp1250 COLLATE cp1250_croatian_ci") ||
        !admin.execute("USE " + database)) {
        std::cerr << rt::fileError() << "\n";
        return false;
    }
    for (const auto& statement : osnovnaBazaStatements()) {
        if (!admin.execute(statement)) {
            std::cerr << rt::fileError() << "\n";
            return false;
        }
    }
    return true;
}

// Loads the named database by `statements` once: unless `table` holds `rows` rows there
// already, the database is made anew and the statements run, each named with its time.
// False with a message.
inline bool loadOnce(const std::string& database, rt::data::TableBase& table, std::int64_t rows,
                     const std::vector<std::string>& statements, const std::string& what) {
    auto admin = useDatabase(database);
    if (!admin) {
        return false;
    }
    if (table.isOpen() || table.open()) {
        const std::int64_t held = table.records();
        table.close();
        if (held >= rows) {
            return true;
        }
    }
    std::cerr << "loading " << what << " into " << database << " ...\n";
    if (!makeDatabase(*admin, database)) {
        return false;
    }
    for (const auto& statement : statements) {
        const auto start = std::chrono::steady_clock::now();
        if (!admin->execute(statement)) {
            std::cerr << rt::fileError() << "\n";
            return false;
        }
        std::cerr << "  " << statement.substr(0, statement.find(" (")) << ": "
                  << std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::steady_clock::now() - start)
                         .count()
                  << " s\n";
    }
    return true;
}

// Starts the mariadb client on the private server with `options` after its connection's
// (socket, user, the program's character set), its password in MYSQL_PWD of its environment
// (never on its command line), its descriptors set by `actions`; the child's id, or 0 when it
// could not be started.
inline pid_t spawnClient(const std::vector<std::string>& options,
                         const posix_spawn_file_actions_t& actions) {
    std::vector<std::string> arguments = {"mariadb", "--socket=" + env("VOMAR_DB_SOCKET"),
                                          "--user=" + env("VOMAR_DB_USER"),
                                          "--default-character-set=cp1250"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (auto& a : arguments) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        environment.emplace_back(*e);
    }
    environment.push_back("MYSQL_PWD=" + env("VOMAR_DB_PASSWORD"));
    std::vector<char*> envp;
    for (auto& e : environment) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, "mariadb", &actions, nullptr, argv.data(), envp.data()) != 0) {
        return 0;
    }
    return child;
}

// The mariadb client runs the statement on the database with its rows into /dev/null, or
// into `output` when one is given (the rows as tab-separated lines without the column names);
// the wall-clock time in milliseconds, or a negative number when it failed.
inline double runClient(const std::string& statement, const std::string& database,
                        std::string* output = nullptr) {
    std::vector<std::string> options = {"--batch", "--skip-column-names", "--execute", statement};
    if (!database.empty()) {
        options.push_back(database);
    }
    int rows[2] = {-1, -1};
    if (output != nullptr && pipe(rows) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output != nullptr) {
        posix_spawn_file_actions_adddup2(&actions, rows[1], 1);
        posix_spawn_file_actions_addclose(&actions, rows[0]);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = spawnClient(options, actions);
    const bool started = child > 0;
    posix_spawn_file_actions_destroy(&actions);
    if (output != nullptr) {
        close(rows[1]);
        char block[4096];
        for (ssize_t got = 0; started && (got = read(rows[0], block, sizeof block)) > 0;) {
            output->append(block, static_cast<std::size_t>(got));
        }
        close(rows[0]);
    }
    if (!started) {
        return -1;
    }
    int status = 0;
    waitpid(child, &status, 0);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1;
    }
    return std::chrono::duration<double, std::milli>(elapsed).count();
}

// While it lives, the server writes and flushes its log at each commit
// (innodb_flush_log_at_trx_commit=1, as an office's server does for durable commits; the
// private server of scripts/db may start with 2); afterwards the former setting is restored.
// Set through the mariadb client, so that a benchmark that forks its workstations holds no
// connection of its own.
class DurableCommits {
public:
    DurableCommits() {
        std::string value;
        if (runClient("SELECT @@GLOBAL.innodb_flush_log_at_trx_commit", "", &value) >= 0) {
            while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) {
                value.pop_back();
            }
            former_ = value;
        }
        set_ = runClient("SET GLOBAL innodb_flush_log_at_trx_commit = 1", "") >= 0;
        if (!set_) {
            std::cerr << "the server's log could not be set to flush at each commit\n";
        }
    }
    ~DurableCommits() {
        if (set_ && (former_ == "0" || former_ == "2")) {
            runClient("SET GLOBAL innodb_flush_log_at_trx_commit = " + former_, "");
        }
    }
    DurableCommits(const DurableCommits&) = delete;
    DurableCommits& operator=(const DurableCommits&) = delete;

    // Whether the server flushes at each commit now.
    bool set() const { return set_; }

private:
    std::string former_;
    bool set_ = false;
};

} // namespace benchdb
