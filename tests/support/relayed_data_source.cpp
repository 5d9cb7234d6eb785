/*
 * Builds a copy of the odbc.ini that ODBCINI names, with one more section: the lines of the
 * VOMAR_ODBC_DSN section, less those that place the server, then SERVER and PORT of the relay. The
 * copy lands in `folder`, and ODBCINI is pointed at it.
 */
#include "tests/support/relayed_data_source.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testsupport {

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string{} : std::string(value);
}

std::string lowered(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return text;
}

// The attribute lines of one data source of an odbc.ini, without those that say where the
// server is.
std::string attributesOf(const std::string& ini, const std::string& dataSource) {
    std::istringstream in(ini);
    std::string line;
    std::string attributes;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty() && line.front() == '[') {
            // Headers match regardless of case, so "[Vomar]" selects data source "vomar"; any
            // later header ends the section.
            inside = lowered(line) == lowered("[" + dataSource + "]");
            continue;
        }
        // The name runs up to the first blank or '=', so "Port=3306" gives "port"; blank and
        // comment lines inside the section are kept.
        const std::string name = lowered(line.substr(0, line.find_first_of(" =")));
        if (inside && name != "server" && name != "socket" && name != "port") {
            attributes += line + "\n";
        }
    }
    return attributes;
}

} // namespace

RelayedDataSource addRelayedDataSource(const std::string& folder, int relayPort) {
    const std::string dataSource = environment("VOMAR_ODBC_DSN");
    std::ifstream in(environment("ODBCINI"));
    std::stringstream ini;
    ini << in.rdbuf();
    const std::string attributes = attributesOf(ini.str(), dataSource);
    // An unset variable or an unreadable file both end here, since either leaves no attributes.
    if (dataSource.empty() || attributes.empty()) {
        return {{}, "no data source of the server to relay (VOMAR_ODBC_DSN, ODBCINI)"};
    }
    // Named by the port as well: the driver manager keeps what it read of a data source.
    const std::string relayed = dataSource + "_relayed_" + std::to_string(relayPort);
    const std::string path = folder + "/odbc.ini";
    std::ofstream out(path, std::ios::trunc);
    out << ini.str() << "\n[" << relayed << "]\n"
        << attributes << "SERVER = 127.0.0.1\nPORT = " << relayPort << "\n";
    out.close();
    if (!out) {
        return {{}, "cannot write " + path};
    }
    ::setenv("ODBCINI", path.c_str(), 1);
    return {relayed, {}};
}

} // namespace testsupport
