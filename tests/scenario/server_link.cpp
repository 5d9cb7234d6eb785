#include "server_link.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace scenario {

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
            inside = lowered(line) == lowered("[" + dataSource + "]");
            continue;
        }
        const std::string name = lowered(line.substr(0, line.find_first_of(" =")));
        if (inside && name != "server" && name != "socket" && name != "port") {
            attributes += line + "\n";
        }
    }
    return attributes;
}

} // namespace

std::string ServerLink::open(const std::string& folder) {
    const std::string dataSource = environment("VOMAR_ODBC_DSN");
    const int serverPort = std::atoi(environment("VOMAR_DB_PORT").c_str());
    std::ifstream in(environment("ODBCINI"));
    std::stringstream ini;
    ini << in.rdbuf();
    const std::string attributes = attributesOf(ini.str(), dataSource);
    if (dataSource.empty() || serverPort <= 0 || attributes.empty()) {
        return "no data source of the server to relay (VOMAR_ODBC_DSN, VOMAR_DB_PORT, ODBCINI)";
    }
    relay_ = std::make_unique<testsupport::TcpProxy>(serverPort);
    if (!relay_->listening()) {
        return "the relay cannot listen on 127.0.0.1";
    }
    const std::string relayed = dataSource + "_relayed";
    const std::string path = folder + "/odbc.ini";
    std::ofstream out(path, std::ios::trunc);
    out << ini.str() << "\n[" << relayed << "]\n"
        << attributes << "SERVER = 127.0.0.1\nPORT = " << relay_->port() << "\n";
    out.close();
    if (!out) {
        return "cannot write " + path;
    }
    ::setenv("ODBCINI", path.c_str(), 1);
    ::setenv("VOMAR_ODBC_DSN", relayed.c_str(), 1);
    return {};
}

void ServerLink::down() {
    relay_->cut();
}

void ServerLink::up() {
    relay_->restore();
}

} // namespace scenario
