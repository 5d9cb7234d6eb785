#include "runtime/data/odbc/server_hosts.h"

#include "runtime/data/odbc/api.h"
#include "runtime/data/odbc/braced_value.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <mutex>
#include <odbcinst.h>
#include <utility>
#include <vector>

namespace rt::data::odbc {

namespace {

struct Hosts {
    std::mutex mutex;
    std::string list;
    std::uint64_t generation = 0; // counts the changes of the list
};

Hosts& hosts() {
    static Hosts h;
    return h;
}

std::string upper(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

// The keys of a data source that say where its server is, or name the data source itself:
// the list takes their place.
bool placeKey(std::string_view key) {
    static constexpr std::array<std::string_view, 9> keys = {"DRIVER",     "DESCRIPTION", "SERVER",
                                                             "SERVERNAME", "SOCKET",      "PORT",
                                                             "TCPIP",      "NAMEDPIPE",   "DSN"};
    const std::string name = upper(key);
    return std::find(keys.begin(), keys.end(), name) != keys.end();
}

// One value of the data source's section of odbc.ini (the user's or the system's).
std::string profileValue(const std::string& dataSource, const char* key) {
    std::vector<char> buffer(4096);
    const int length = SQLGetPrivateProfileString(dataSource.c_str(), key, "", buffer.data(),
                                                  static_cast<int>(buffer.size()), "odbc.ini");
    return length > 0 ? std::string(buffer.data(), static_cast<std::size_t>(length))
                      : std::string();
}

// The keys of the data source's section.
std::vector<std::string> profileKeys(const std::string& dataSource) {
    std::vector<char> buffer(8192);
    const int length = SQLGetPrivateProfileString(dataSource.c_str(), nullptr, "", buffer.data(),
                                                  static_cast<int>(buffer.size()), "odbc.ini");
    std::vector<std::string> keys;
    std::size_t start = 0;
    const auto end = static_cast<std::size_t>(std::max(length, 0));
    for (std::size_t i = 0; i <= end && i < buffer.size(); ++i) {
        if (i == end || buffer[i] == '\0') {
            if (i > start) {
                keys.emplace_back(buffer.data() + start, i - start);
            }
            start = i + 1;
        }
    }
    return keys;
}

// The keys of a data source that hold a secret.
bool secretKey(std::string_view key) {
    const std::string name = upper(key);
    return name == "PWD" || name == "PASSWORD" || name == "TLSKEYPWD";
}

} // namespace

void setServerHosts(std::string list) {
    Hosts& h = hosts();
    {
        const std::lock_guard lock(h.mutex);
        if (h.list == list) {
            return;
        }
        h.list = std::move(list);
        ++h.generation;
    }
    // The calling thread (the one the servers were typed on) keeps no session on the former
    // ones that none of its tables uses.
    letFormerConnectionsGo();
}

std::uint64_t serverHostsGeneration() {
    Hosts& h = hosts();
    const std::lock_guard lock(h.mutex);
    return h.generation;
}

std::string serverHosts() {
    Hosts& h = hosts();
    const std::lock_guard lock(h.mutex);
    return h.list;
}

bool goesToServerList(std::string_view connectionString) {
    return connectionString.find(";TCPIP=1;") != std::string_view::npos &&
           connectionString.find("SERVER={") != std::string_view::npos;
}

std::vector<std::string> oneServerEach(std::string_view connectionString) {
    if (!goesToServerList(connectionString)) {
        return {};
    }
    // The attributes are read one by one, so that a value that holds "SERVER={" (a password)
    // is not taken for the list.
    std::size_t at = 0;
    while (at < connectionString.size()) {
        const std::size_t equals = connectionString.find('=', at);
        if (equals == std::string_view::npos || equals + 1 >= connectionString.size()) {
            return {};
        }
        const bool serverKey = upper(connectionString.substr(at, equals - at)) == "SERVER";
        std::size_t end = equals + 1;
        std::string value;
        if (connectionString[end] == '{') {
            // A braced value ends at a closing brace that is not written twice.
            ++end;
            while (end < connectionString.size() &&
                   (connectionString[end] != '}' ||
                    (end + 1 < connectionString.size() && connectionString[end + 1] == '}'))) {
                value += connectionString[end];
                end += connectionString[end] == '}' ? 2 : 1;
            }
            if (end >= connectionString.size()) {
                return {};
            }
            ++end;
        } else {
            end = std::min(connectionString.find(';', end), connectionString.size());
            value = std::string(connectionString.substr(equals + 1, end - equals - 1));
        }
        if (serverKey) {
            const std::string before(connectionString.substr(0, at));
            const std::string after(connectionString.substr(end));
            std::vector<std::string> each;
            std::size_t from = 0;
            while (from <= value.size()) {
                const std::size_t comma = std::min(value.find(',', from), value.size());
                const std::string server = value.substr(from, comma - from);
                if (!server.empty()) {
                    each.push_back(before + "SERVER=" + braced(server + ",") + after);
                }
                from = comma + 1;
            }
            return each;
        }
        at = end + 1; // past the ';'
    }
    return {};
}

std::string dataSourceAttributes(std::string_view dataSource, std::string_view hosts,
                                 bool hideSecrets) {
    const std::string ownServer = "DSN=" + braced(dataSource) + ";";
    const std::string name(dataSource);
    // The installer library's reading of odbc.ini, one thread at a time.
    static std::mutex reading;
    const std::lock_guard lock(reading);
    // A data source whose server is itself a list is a list of servers, tried as one.
    const std::string list = hosts.empty() ? profileValue(name, "Server") : std::string(hosts);
    if (list.find(',') == std::string::npos && hosts.empty()) {
        return ownServer;
    }
    const std::string driver = profileValue(name, "Driver");
    if (driver.empty()) {
        return ownServer;
    }
    std::string s = "DRIVER=" + braced(driver) + ";";
    for (const std::string& key : profileKeys(name)) {
        if (placeKey(key) || key.find_first_of("={};") != std::string::npos) {
            continue;
        }
        s += key + "=" +
             (hideSecrets && secretKey(key) ? std::string("***")
                                            : braced(profileValue(name, key.c_str()))) +
             ";";
    }
    return s + "SERVER=" + braced(list) + ";TCPIP=1;";
}

} // namespace rt::data::odbc
