#include "runtime/data/odbc/connection_timeouts.h"

#include <mutex>

namespace rt::data::odbc {

namespace {

std::mutex& timeoutsMutex() {
    static std::mutex mutex;
    return mutex;
}

// Until the program sets its own (from its settings, at start), replies are awaited without
// limit: tools and tests may run statements that take long.
ConnectionTimeouts& current() {
    static ConnectionTimeouts timeouts = [] {
        ConnectionTimeouts t;
        t.reply = std::chrono::seconds(0);
        return t;
    }();
    return timeouts;
}

} // namespace

void setConnectionTimeouts(const ConnectionTimeouts& timeouts) {
    const std::lock_guard lock(timeoutsMutex());
    current() = timeouts;
}

ConnectionTimeouts connectionTimeouts() {
    const std::lock_guard lock(timeoutsMutex());
    return current();
}

std::string timeoutAttributes(const ConnectionTimeouts& timeouts, bool readLimit) {
    std::string attributes;
    if (timeouts.login.count() > 0) {
        // Up to the server's first packet: a host that takes the connection and says nothing
        // is given up as well.
        attributes += ";CONN_TIMEOUT=" + std::to_string(timeouts.login.count());
    }
    if (timeouts.reply.count() > 0) {
        const std::string seconds = std::to_string(timeouts.reply.count());
        if (readLimit) {
            attributes += ";READ_TIMEOUT=" + seconds;
        }
        attributes += ";WRITE_TIMEOUT=" + seconds;
    }
    return attributes;
}

} // namespace rt::data::odbc
