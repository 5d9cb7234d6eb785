#pragma once

// Where an office's time went: the servers' counters read before and after a run (the
// statements and commits the workstations sent, the write sets a cluster's node replicated,
// the commits the cluster refused, the time a node paused replication because another fell
// behind), the CPU time and context switches of each server process and of the workstations,
// and the machine's load.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace office {

// One server of a run: a way to ask it one query (its first line of answer) and its process
// file.
struct ServerProbe {
    std::string name; // "server", "node1" ...
    std::function<std::string(const std::string& query)> ask;
    std::string pidFile;
};

struct CounterSample {
    std::vector<std::map<std::string, double>> status; // by server, by status name
    std::vector<double> serverCpuSeconds;              // by server
    std::vector<double> serverContextSwitches;         // by server, its threads now
    double stationsCpuSeconds = 0;                     // the ended child processes of this one
    double stationsContextSwitches = 0;                // theirs
    double load = 0;                                   // the one-minute load average
};

CounterSample takeSample(const std::vector<ServerProbe>& servers);

// What the servers did between two samples, per save told saved, on a line or two.
std::string describeRun(const std::vector<ServerProbe>& servers, const CounterSample& before,
                        const CounterSample& after, int saves);

// The durability settings of each server (flush at commit, binary log and its sync).
std::string describeDurability(const std::vector<ServerProbe>& servers);

// The one-minute load average of the machine now.
double loadNow();

} // namespace office
