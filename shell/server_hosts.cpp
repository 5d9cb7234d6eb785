/*
 * Turns the K:Host setting into a list of "host:port" items separated by commas and hands it to
 * the ODBC layer. serverHostList splits the text at commas, trims each item and skips empty ones.
 * It passes each of the rest through hostItem and fails the whole list at the first bad item.
 * serverHostCount counts the items of such a list. settingsHostList and applyServerHosts both
 * start from that list, built from K_HOST and K_PORT.
 */
#include "shell/server_hosts.h"

#include "runtime/core/text.h"
#include "runtime/data/odbc/server_hosts.h"
#include "services/datamodel/datamodel_files.h"

#include <algorithm>

namespace shell {

namespace {

// An IPv4 address passes as a host name, since it is only digits and dots.
bool hostNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

// Dots are allowed beside hex digits and colons, so an address with a dotted IPv4 tail passes.
bool ipv6Character(char c) {
    return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || (c >= '0' && c <= '9') || c == ':' ||
           c == '.';
}

// The limit of five digits keeps valInteger within range. For example "3307" gives 3307, while
// "0", "70000" and "+80" give nullopt.
std::optional<std::int32_t> portOf(std::string_view digits) {
    if (digits.empty() || digits.size() > 5 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const long long value = rt::valInteger(digits);
    if (value < 1 || value > 65535) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// One item as "host:port"; nullopt when it is none.
std::optional<std::string> hostItem(std::string_view item, std::int32_t port) {
    std::string_view host = item;
    std::string_view portText;
    // front() needs a non-empty item; serverHostList never passes an empty one.
    if (item.front() == '[') {
        const std::size_t close = item.find(']');
        // A close bracket at index 1 means "[]", which is rejected.
        if (close == std::string_view::npos || close < 2) {
            return std::nullopt;
        }
        const std::string_view inner = item.substr(1, close - 1);
        if (!std::all_of(inner.begin(), inner.end(), ipv6Character)) {
            return std::nullopt;
        }
        // The brackets stay in the host, so "[::1]:3307" gives host "[::1]" and port text "3307".
        host = item.substr(0, close + 1);
        const std::string_view rest = item.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') {
                return std::nullopt;
            }
            portText = rest.substr(1);
            if (portText.empty()) {
                return std::nullopt;
            }
        }
    } else {
        // The split is at the first colon. An unbracketed "::1" therefore leaves an empty host and
        // fails, and "db:1:2" leaves port text "1:2", which portOf rejects.
        const std::size_t colon = item.find(':');
        if (colon != std::string_view::npos) {
            host = item.substr(0, colon);
            portText = item.substr(colon + 1);
            if (portText.empty()) {
                return std::nullopt;
            }
        }
        if (host.empty() || !std::all_of(host.begin(), host.end(), hostNameCharacter)) {
            return std::nullopt;
        }
    }
    // An item without its own port takes the default, which is checked the same way, so a K_PORT
    // of 0 makes every such item fail.
    const auto itemPort = portText.empty() ? portOf(std::to_string(port)) : portOf(portText);
    if (!itemPort) {
        return std::nullopt;
    }
    return std::string(host) + ":" + std::to_string(*itemPort);
}

} // namespace

std::optional<std::string> serverHostList(std::string_view hosts, std::int32_t port) {
    std::string list;
    std::size_t start = 0;
    // Using <= visits the empty piece after a trailing comma, and an empty input counts as one
    // empty item. Clamping the comma to size() takes the last item. For example "db1, ,db2" with
    // 3306 gives "db1:3306,db2:3306".
    while (start <= hosts.size()) {
        const std::size_t comma = std::min(hosts.find(',', start), hosts.size());
        const std::string_view item = rt::trim(hosts.substr(start, comma - start));
        start = comma + 1;
        if (item.empty()) {
            continue;
        }
        const auto host = hostItem(item, port);
        if (!host) {
            return std::nullopt;
        }
        list += (list.empty() ? "" : ",") + *host;
    }
    if (list.empty()) {
        return std::nullopt;
    }
    return list;
}

// Items never hold a comma, so the count is the commas plus one.
std::size_t serverHostCount(std::string_view list) {
    return list.empty() ? 0
                        : static_cast<std::size_t>(std::count(list.begin(), list.end(), ',')) + 1;
}

// "db1" stays "db1", "db1:3307" becomes "db1:3307," and "db1,db2" becomes "db1:3306,db2:3306".
// Text that does not parse is returned as typed.
std::string settingsHostList() {
    const std::string typed(rt::trim(K_HOST.view()));
    const auto list = serverHostList(typed, K_PORT);
    if (!list || typed.find_first_of(":,") == std::string::npos) {
        return typed;
    }
    return serverHostCount(*list) == 1 ? *list + "," : *list;
}

void applyServerHosts() {
    const auto list = serverHostList(K_HOST.view(), K_PORT);
    // An empty string leaves the data source's own server in use.
    rt::data::odbc::setServerHosts(list && serverHostCount(*list) > 1 ? *list : std::string());
}

} // namespace shell
