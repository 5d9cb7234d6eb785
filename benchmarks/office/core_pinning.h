#pragma once

// The cores each part of an office runs on, as machines of their own would give them: each
// server process (every one of its threads, and the threads it makes later) on cores of its
// own, the workstations (this process and the processes it starts) on the rest, so that one
// server is not slowed by the others or by the workstations sharing its cores.

#include <optional>
#include <sched.h>
#include <string>
#include <vector>

namespace office {

// "4,5,6:7": the servers' cores in turn (the first server on the first core, ...), then the
// workstations' cores.
struct CorePlan {
    std::vector<int> servers;
    std::vector<int> stations;

    static std::optional<CorePlan> parse(const std::string& text);
    // The core of the `index`th server (from 0), the list taken round again when it is shorter.
    int serverCore(std::size_t index) const { return servers[index % servers.size()]; }
};

// Pins while it lives; each server pinned gets its former cores back at the end.
class CorePinning {
public:
    CorePinning() = default;
    CorePinning(const CorePinning&) = delete;
    CorePinning& operator=(const CorePinning&) = delete;
    ~CorePinning();

    // This process, and so every process it starts from now on; "" or what failed.
    static std::string pinThisProcess(const std::vector<int>& cores);
    // Every thread of the server named by its process file; "" or what failed.
    std::string pinServer(const std::string& pidFile, int core);

private:
    struct Former {
        long pid = 0;
        cpu_set_t cores{};
    };
    std::vector<Former> former_;
};

} // namespace office
