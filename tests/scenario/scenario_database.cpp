/*
 * Drives the scenario's database by running the mariadb client as a child process. client() builds
 * the command line each run shares from the environment, withPassword() hands the password over in
 * MYSQL_PWD, and complaint() turns every run's result into an empty text on success or the
 * client's error text. drop() only acts after a successful create(), because created_ is set only
 * there. execute() and query() feed SQL on standard input against the named database, and
 * writeServerSettings() writes the same environment's connection details for the programs.
 */
#include "scenario_database.h"

#include "child_process.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace scenario {

namespace {

// An unset variable reads as an empty text, so callers test emptiness rather than presence;
// available() relies on that.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string{} : std::string(value);
}

ProcessOptions withPassword() {
    ProcessOptions options;
    options.environment["MYSQL_PWD"] = environment("VOMAR_DB_PASSWORD");
    return options;
}

// Success is judged by the exit code alone: a zero exit with error output still counts as success,
// and a failed run with no error output still gives a non-empty complaint, so callers need only
// test for empty.
std::string complaint(const ProcessResult& result) {
    if (result.exitCode == 0) {
        return {};
    }
    return result.errors.empty() ? "the mariadb client failed" : result.errors;
}

} // namespace

bool ScenarioDatabase::available() {
    return !environment("VOMAR_DB_SOCKET").empty() && !environment("VOMAR_DB_USER").empty();
}

std::vector<std::string> ScenarioDatabase::client(bool withDatabase) const {
    std::vector<std::string> arguments{
        "mariadb", "--no-defaults", "--socket=" + environment("VOMAR_DB_SOCKET"),
        "--user=" + environment("VOMAR_DB_USER"), "--default-character-set=cp1250"};
    // Without the database, for CREATE and DROP, the client connects to the server only, since the
    // database may not exist yet or may be on its way out.
    if (withDatabase) {
        arguments.push_back("--database=" + name_);
    }
    return arguments;
}

std::string ScenarioDatabase::freshName(int index) {
    std::random_device random;
    // The first draw is shifted into the high 32 bits and the second ORed into the low ones;
    // %016llx always prints 16 digits, which with the terminator fill hex[17].
    const auto part = (static_cast<std::uint64_t>(random()) << 32U) | random();
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(part));
    return "scn_" + std::to_string(::getpid()) + "_" + std::to_string(index) + "_" + hex;
}

std::string ScenarioDatabase::create(const std::string& schemaScript) {
    auto arguments = client(false);
    arguments.push_back("--execute=CREATE DATABASE `" + name_ +
                        "` CHARACTER SET cp1250 COLLATE cp1250_croatian_ci");
    // A failed CREATE returns before created_ is set, so a later drop() leaves a database of that
    // name alone.
    if (auto failed = complaint(runProcess(arguments, withPassword())); !failed.empty()) {
        return failed;
    }
    created_ = true;
    // An empty path skips loading the schema; playFiles passes one when the schema file is not
    // there.
    if (schemaScript.empty()) {
        return {};
    }
    auto options = withPassword();
    // The script reaches the client as its input file, run against the new database.
    options.inputFile = schemaScript;
    return complaint(runProcess(client(true), options));
}

std::string ScenarioDatabase::drop() {
    if (!created_) {
        return {};
    }
    // created_ is cleared before the drop runs, so a second drop() does nothing even when this one
    // fails.
    created_ = false;
    auto arguments = client(false);
    arguments.push_back("--execute=DROP DATABASE IF EXISTS `" + name_ + "`");
    return complaint(runProcess(arguments, withPassword()));
}

std::string ScenarioDatabase::execute(const std::string& sql) const {
    auto options = withPassword();
    // The SQL goes to the client on standard input, not on its command line.
    options.inputText = sql + "\n";
    return complaint(runProcess(client(true), options));
}

std::optional<std::vector<std::string>> ScenarioDatabase::query(const std::string& sql,
                                                                std::string& error) const {
    auto arguments = client(true);
    // --batch gives tab-separated rows, --raw leaves values unescaped and --skip-column-names
    // drops the header, so every output line is a data row.
    arguments.insert(arguments.end(), {"--batch", "--raw", "--skip-column-names"});
    auto options = withPassword();
    options.inputText = sql + "\n";
    const auto result = runProcess(arguments, options);
    error = complaint(result);
    if (!error.empty()) {
        return std::nullopt;
    }
    std::vector<std::string> rows;
    std::size_t start = 0;
    // Splits at newlines, and a final newline starts no empty row: "a\tb\nc\n" gives "a\tb" and
    // "c"; empty output gives no rows.
    while (start < result.output.size()) {
        const auto end = result.output.find('\n', start);
        rows.push_back(result.output.substr(start, end == std::string::npos ? std::string::npos
                                                                            : end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return rows;
}

void ScenarioDatabase::writeServerSettings(const std::string& folder) const {
    const std::string text =
        "[MYSQL]\r\nK:SetODBC=" + environment("VOMAR_ODBC_DSN") +
        "\r\nK:UserName=" + environment("VOMAR_DB_USER") +
        "\r\nK:PassWord=" + environment("VOMAR_DB_PASSWORD") + "\r\nK:Baza=" + name_ +
        "\r\nK:Host=localhost\r\nK:Port=" + environment("VOMAR_DB_PORT") + "\r\n";
    const std::string path = folder + "/mysql_server.ini";
    // O_TRUNC replaces an earlier file, which openServerLink relies on when it writes the file
    // again; the mode applies only when the file is created, so an existing file keeps its own.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    // A file that cannot be opened is skipped without a word; the caller learns nothing of it.
    if (fd < 0) {
        return;
    }
    std::size_t written = 0;
    // write may take fewer bytes than asked, so the loop goes on from where the last write
    // stopped; an error or a zero-byte write ends it early.
    while (written < text.size()) {
        const auto count = ::write(fd, text.data() + written, text.size() - written);
        if (count <= 0) {
            break;
        }
        written += static_cast<std::size_t>(count);
    }
    ::close(fd);
}

} // namespace scenario
