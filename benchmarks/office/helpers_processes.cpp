#include "helpers_processes.h"

#include "child_process.h"
#include "office_database.h"
#include "server_link.h"

#include <cstdlib>
#include <sys/wait.h>
#include <thread>

namespace office {

std::string HelperProcess::tell(const std::string& line) {
    if (!running()) {
        return {};
    }
    writeLine(toChild_.write, line);
    return readLine(fromChild_.read);
}

void HelperProcess::stop() {
    if (!running()) {
        return;
    }
    writeLine(toChild_.write, "quit");
    toChild_.closeWrite();
    fromChild_.closeRead();
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0) {
    }
    pid_ = -1;
}

bool Relay::start(const std::string& folder) {
    const std::string dataSource =
        std::getenv("VOMAR_ODBC_DSN") ? std::getenv("VOMAR_ODBC_DSN") : "";
    const bool started = HelperProcess::start([&](int toParent, int fromParent) {
        scenario::ServerLink link;
        const std::string failed = link.open(folder);
        writeLine(toParent, failed.empty() ? "ready" : "failed " + failed);
        for (std::string order = readLine(fromParent); !order.empty() && order != "quit";
             order = readLine(fromParent)) {
            if (order == "down") {
                link.down();
            } else if (order == "up") {
                link.up();
            }
            writeLine(toParent, "done");
        }
    });
    if (!started || answer() != "ready") {
        return false;
    }
    ::setenv("ODBCINI", (folder + "/odbc.ini").c_str(), 1);
    ::setenv("VOMAR_ODBC_DSN", (dataSource + "_relayed").c_str(), 1);
    return true;
}

bool DeletingClerk::start(const scenario::ScenarioDatabase& database) {
    return HelperProcess::start([&](int toParent, int fromParent) {
               writeLine(toParent, "ready");
               while (!lineIfAny(fromParent)) {
                   if (!database.execute(deleteNewest).empty()) {
                       std::this_thread::sleep_for(std::chrono::seconds(1)); // the server is away
                   }
               }
           }) &&
           answer() == "ready";
}

std::string restartServer() {
    const std::string script = std::string(VOMAR_SOURCE_DIR) + "/scripts/db";
    const std::string port = std::getenv("VOMAR_DB_PORT") ? std::getenv("VOMAR_DB_PORT") : "";
    if (const auto stopped = scenario::runProcess({script, "stop"}); stopped.exitCode != 0) {
        return "scripts/db stop: " + stopped.errors;
    }
    scenario::ProcessOptions options;
    options.environment["VOMAR_DB_PORT"] = port;
    if (const auto started = scenario::runProcess({script, "start"}, options);
        started.exitCode != 0) {
        return "scripts/db start: " + started.errors;
    }
    return {};
}

} // namespace office
