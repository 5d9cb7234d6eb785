#pragma once

// The tests' three-node Galera cluster (scripts/galera): its nodes' ports and process files,
// the ODBC data sources of its nodes ("vomar_node1" ... and "vomar_cluster", the three as a
// host list, node 1 first), and questions to a node asked by the command-line client in a
// process of its own (the test's own connections cannot ask while one of them waits).
//
// Found from the environment (VOMAR_GALERA_* of .local/galera/env.sh) or, when it names none,
// from that file of the project's root.

#include "tests/support/mariadb_client.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

class GaleraCluster {
public:
    // The names by which scripts/galera's env.sh gives the cluster's settings.
    static constexpr std::array<const char*, 7> settingNames = {
        "VOMAR_GALERA_PORTS",    "VOMAR_GALERA_PIDS",   "VOMAR_GALERA_SOCKETS", "VOMAR_GALERA_USER",
        "VOMAR_GALERA_PASSWORD", "VOMAR_GALERA_SCRIPT", "VOMAR_GALERA_ODBCINI"};

    // The cluster that scripts/galera wrote the settings of under `projectRoot`.
    explicit GaleraCluster(const std::string& projectRoot) {
        std::map<std::string, std::string> found;
        for (const char* name : settingNames) {
            if (const char* value = std::getenv(name)) {
                found[name] = value;
            }
        }
        // Only a whole set: one missing name and the settings are the file's.
        if (found.size() < settingNames.size()) {
            found = readEnvFile(projectRoot + "/.local/galera/env.sh");
        }
        ports_ = split(found["VOMAR_GALERA_PORTS"]);
        pidFiles_ = split(found["VOMAR_GALERA_PIDS"]);
        sockets_ = split(found["VOMAR_GALERA_SOCKETS"]);
        user_ = found["VOMAR_GALERA_USER"];
        password_ = found["VOMAR_GALERA_PASSWORD"];
        script_ = found["VOMAR_GALERA_SCRIPT"];
        odbcIni_ = found["VOMAR_GALERA_ODBCINI"];
    }

    // Why the cluster cannot be used, or "" when its three nodes answer Synced.
    std::string unavailable() const {
        if (std::ifstream("/usr/lib/galera/libgalera_smm.so").fail()) {
            return "Galera is not installed (galera-4)";
        }
        if (ports_.size() != 3 || sockets_.size() != 3 || odbcIni_.empty()) {
            return "no Galera cluster was started (scripts/galera start)";
        }
        for (int node = 1; node <= 3; ++node) {
            const std::string state = ask(node, "SELECT VARIABLE_VALUE FROM "
                                                "information_schema.GLOBAL_STATUS WHERE "
                                                "VARIABLE_NAME = 'WSREP_LOCAL_STATE_COMMENT'");
            if (state != "Synced") {
                return "node " + std::to_string(node) + " of the Galera cluster is not Synced (" +
                       (state.empty() ? std::string("not running") : state) +
                       "; scripts/galera start)";
            }
        }
        return {};
    }

    // This process reaches the cluster's data sources from now on, and the tests' database is
    // made and checked on node `adminNode` (tests/support/test_database.h).
    void useDataSources(int adminNode) const {
        ::setenv("ODBCINI", odbcIni_.c_str(), 1);
        ::setenv("VOMAR_ODBC_DSN", dataSource(adminNode).c_str(), 1);
        ::setenv("VOMAR_DB_USER", user_.c_str(), 1);
        ::setenv("VOMAR_DB_PASSWORD", password_.c_str(), 1);
    }

    const std::string& odbcIni() const { return odbcIni_; }
    // The client port of node `node` (1..3).
    std::string port(int node) const { return ports_.at(static_cast<std::size_t>(node - 1)); }
    const std::string& user() const { return user_; }
    const std::string& password() const { return password_; }
    // The unix socket of node `node`'s server (for the command-line client).
    std::string socket(int node) const { return sockets_.at(static_cast<std::size_t>(node - 1)); }
    // The process file of node `node`'s server.
    std::string pidFile(int node) const { return pidFiles_.at(static_cast<std::size_t>(node - 1)); }

    static std::string dataSource(int node) { return "vomar_node" + std::to_string(node); }
    static std::string hostList() { return "vomar_cluster"; }

    // The owner string of the system for a data source and a database.
    std::string owner(const std::string& dataSource, const std::string& database) const {
        return dataSource + "," + user_ + "," + password_ + ",database=" + database;
    }

    // How the command-line client reaches node `node` (1 to 3).
    ClientLogin login(int node) const {
        return {{"-h", "127.0.0.1", "-P", port(node)}, user_, password_};
    }

    // The first line of a query's answer on node `node` (1 to 3), "" when it gave none.
    std::string ask(int node, const std::string& query) const {
        return firstLineOfClient(login(node), query);
    }

    // A number of the server's status on a node (0 when it cannot be read).
    long status(int node, const std::string& name) const {
        const std::string value = ask(node, "SELECT VARIABLE_VALUE FROM "
                                            "information_schema.GLOBAL_STATUS WHERE "
                                            "VARIABLE_NAME = '" +
                                                name + "'");
        return value.empty() ? 0 : std::atol(value.c_str());
    }

    // A session of the command-line client on node `node` that is fed statements and stays open
    // until closed: a station of another office program, holding what its transaction locked.
    class Session {
    public:
        Session(const GaleraCluster& cluster, int node, const std::string& database) {
            const PasswordForTheClient password(cluster.password_);
            const std::string command = "mariadb --no-defaults -h 127.0.0.1 -P " +
                                        cluster.port(node) + " -u '" + cluster.user_ + "' '" +
                                        database + "' >/dev/null 2>&1";
            pipe_ = ::popen(command.c_str(), "w");
        }
        ~Session() { close(); }
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;

        bool send(const std::string& statements) {
            return pipe_ != nullptr && std::fputs((statements + "\n").c_str(), pipe_) >= 0 &&
                   std::fflush(pipe_) == 0;
        }
        void close() {
            if (pipe_ != nullptr) {
                ::pclose(pipe_);
                pipe_ = nullptr;
            }
        }

    private:
        FILE* pipe_ = nullptr;
    };

    // Ends node `node`'s server at once, as a machine that dies; false when it was not running.
    bool kill(int node) const {
        std::ifstream file(pidFiles_.at(static_cast<std::size_t>(node - 1)));
        pid_t pid = 0;
        return (file >> pid) && pid > 0 && ::kill(pid, SIGKILL) == 0;
    }

    // Starts the nodes that are not running and waits until all are Synced; false on failure.
    bool startMissingNodes() const {
        return !script_.empty() && std::system(("'" + script_ + "' start >/dev/null").c_str()) == 0;
    }

private:
    // The cluster's password in the client's environment while it starts, the former one (of
    // the private server's client) put back afterwards.
    class PasswordForTheClient {
    public:
        explicit PasswordForTheClient(const std::string& password) {
            if (const char* former = std::getenv("MYSQL_PWD")) {
                former_ = former;
            }
            ::setenv("MYSQL_PWD", password.c_str(), 1);
        }
        ~PasswordForTheClient() {
            if (former_) {
                ::setenv("MYSQL_PWD", former_->c_str(), 1);
            } else {
                ::unsetenv("MYSQL_PWD");
            }
        }
        PasswordForTheClient(const PasswordForTheClient&) = delete;
        PasswordForTheClient& operator=(const PasswordForTheClient&) = delete;

    private:
        std::optional<std::string> former_;
    };

    static std::vector<std::string> split(const std::string& list) {
        std::vector<std::string> out;
        std::stringstream in(list);
        std::string item;
        while (std::getline(in, item, ',')) {
            if (!item.empty()) {
                out.push_back(item);
            }
        }
        return out;
    }

    // The lines "export NAME='value'" of the script's environment file.
    static std::map<std::string, std::string> readEnvFile(const std::string& path) {
        std::map<std::string, std::string> out;
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            const auto equals = line.find('=');
            if (line.rfind("export ", 0) != 0 || equals == std::string::npos) {
                continue;
            }
            std::string value = line.substr(equals + 1);
            if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') {
                value = value.substr(1, value.size() - 2);
            }
            out[line.substr(7, equals - 7)] = value;
        }
        return out;
    }

    std::vector<std::string> ports_;
    std::vector<std::string> pidFiles_;
    std::vector<std::string> sockets_;
    std::string user_;
    std::string password_;
    std::string script_;
    std::string odbcIni_;
};

} // namespace testsupport
