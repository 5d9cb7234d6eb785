#include "core_pinning.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace office {

namespace {

std::optional<std::vector<int>> coreList(const std::string& text) {
    std::vector<int> cores;
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        if (item.empty() || item.find_first_not_of("0123456789") != std::string::npos ||
            item.size() > 4) {
            return std::nullopt;
        }
        cores.push_back(std::stoi(item));
    }
    if (cores.empty()) {
        return std::nullopt;
    }
    return cores;
}

cpu_set_t setOf(const std::vector<int>& cores) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (const int core : cores) {
        CPU_SET(core, &set);
    }
    return set;
}

// Every thread of process `pid` on `cores`; "" or what failed.
std::string pinThreads(long pid, const cpu_set_t& cores) {
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        const auto thread = static_cast<pid_t>(std::stol(task.path().filename().string()));
        // A thread that ended meanwhile is no failure.
        if (::sched_setaffinity(thread, sizeof cores, &cores) != 0 && errno != ESRCH) {
            return "process " + std::to_string(pid) + ": " + std::strerror(errno);
        }
    }
    return error ? "process " + std::to_string(pid) + ": " + error.message() : std::string();
}

} // namespace

std::optional<CorePlan> CorePlan::parse(const std::string& text) {
    const auto colon = text.find(':');
    if (colon == std::string::npos) {
        return std::nullopt;
    }
    auto servers = coreList(text.substr(0, colon));
    auto stations = coreList(text.substr(colon + 1));
    if (!servers || !stations) {
        return std::nullopt;
    }
    return CorePlan{std::move(*servers), std::move(*stations)};
}

CorePinning::~CorePinning() {
    for (const Former& former : former_) {
        pinThreads(former.pid, former.cores);
    }
}

std::string CorePinning::pinThisProcess(const std::vector<int>& cores) {
    const cpu_set_t set = setOf(cores);
    return ::sched_setaffinity(0, sizeof set, &set) == 0 ? std::string() : std::strerror(errno);
}

std::string CorePinning::pinServer(const std::string& pidFile, int core) {
    std::ifstream file(pidFile);
    long pid = 0;
    if (!(file >> pid) || pid <= 0) {
        return "no process in " + pidFile;
    }
    Former former{pid, {}};
    if (::sched_getaffinity(static_cast<pid_t>(pid), sizeof former.cores, &former.cores) != 0) {
        return "process " + std::to_string(pid) + ": " + std::strerror(errno);
    }
    former_.push_back(former);
    return pinThreads(pid, setOf({core}));
}

} // namespace office
