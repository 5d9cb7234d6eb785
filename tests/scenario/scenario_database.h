#pragma once

// The scenario's own database on the private MariaDB server, reached with the `mariadb`
// command-line client over the server's socket (VOMAR_DB_SOCKET, VOMAR_DB_USER,
// VOMAR_DB_PASSWORD; the password goes to the client in its environment, never on its
// command line). Texts are Windows-1250.

#include <optional>
#include <string>
#include <vector>

namespace scenario {

class ScenarioDatabase {
public:
    // Whether the environment names a server.
    static bool available();

    explicit ScenarioDatabase(std::string name) : name_(std::move(name)) {}

    const std::string& name() const noexcept { return name_; }

    // A name that no other run can have chosen: "scn_<pid>_<index>_<random hex>".
    static std::string freshName(int index);

    // Creates the database (cp1250, Croatian collation) and loads the schema script into it
    // when one is given. An empty answer means success; otherwise the client's complaint.
    std::string create(const std::string& schemaScript);
    // Drops the database if create() made it; one that it could not make (its name taken)
    // is someone else's and stays.
    std::string drop();

    // Runs one statement (or several separated by ";"); the client's complaint, or "".
    std::string execute(const std::string& sql) const;

    // The rows of a query, cells separated by tabs as the client writes them; no value when
    // the query failed (the complaint goes to `error`).
    std::optional<std::vector<std::string>> query(const std::string& sql, std::string& error) const;

    // Writes mysql_server.ini for the programs into `folder` (mode 0600: it holds the password).
    void writeServerSettings(const std::string& folder) const;

private:
    std::vector<std::string> client(bool withDatabase) const;

    std::string name_;
    bool created_ = false;
};

} // namespace scenario
