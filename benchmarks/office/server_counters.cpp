#include "server_counters.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

namespace office {

namespace {

const char* const countedStatus[] = {
    "QUESTIONS",
    "COM_COMMIT",
    "COM_ROLLBACK",
    "INNODB_DATA_FSYNCS",
    "INNODB_LOG_WRITES",
    "WSREP_REPLICATED",
    "WSREP_RECEIVED",
    "WSREP_LOCAL_CERT_FAILURES",
    "WSREP_LOCAL_BF_ABORTS",
    "WSREP_FLOW_CONTROL_PAUSED_NS",
};

std::string statusQuery() {
    std::string names;
    for (const char* name : countedStatus) {
        names += std::string(names.empty() ? "" : ",") + "'" + name + "'";
    }
    return "SELECT GROUP_CONCAT(VARIABLE_NAME, '=', VARIABLE_VALUE SEPARATOR ' ') FROM "
           "information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME IN (" +
           names + ")";
}

std::map<std::string, double> parseStatus(const std::string& line) {
    std::map<std::string, double> values;
    std::istringstream in(line);
    for (std::string pair; in >> pair;) {
        if (const auto equals = pair.find('='); equals != std::string::npos) {
            values[pair.substr(0, equals)] = std::atof(pair.c_str() + equals + 1);
        }
    }
    return values;
}

long processId(const std::string& pidFile) {
    std::ifstream file(pidFile);
    long pid = 0;
    return file >> pid && pid > 0 ? pid : 0;
}

// The user and system time of the process named by a process file, in seconds.
double processCpuSeconds(const std::string& pidFile) {
    const long pid = processId(pidFile);
    if (pid == 0) {
        return 0;
    }
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')'); // the command name may hold spaces
    if (close == std::string::npos) {
        return 0;
    }
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number >= 14) {
            ticks += std::atof(field.c_str());
        }
    }
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The context switches (voluntary and not) of the threads the process named by a process file
// has now; a thread that ended took its count with it (a server keeps its connection threads
// in its cache, so a run's count is nearly whole).
double processContextSwitches(const std::string& pidFile) {
    const long pid = processId(pidFile);
    if (pid == 0) {
        return 0;
    }
    double switches = 0;
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.find("ctxt_switches:") != std::string::npos) {
                switches += std::atof(line.c_str() + line.find(':') + 1);
            }
        }
    }
    return switches;
}

double childrenCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double childrenContextSwitches() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_nvcsw + usage.ru_nivcsw);
}

} // namespace

double loadNow() {
    std::ifstream file("/proc/loadavg");
    double load = 0;
    file >> load;
    return load;
}

CounterSample takeSample(const std::vector<ServerProbe>& servers) {
    CounterSample sample;
    sample.load = loadNow();
    for (const auto& server : servers) {
        sample.status.push_back(parseStatus(server.ask(statusQuery())));
        sample.serverCpuSeconds.push_back(processCpuSeconds(server.pidFile));
        sample.serverContextSwitches.push_back(processContextSwitches(server.pidFile));
    }
    sample.stationsCpuSeconds = childrenCpuSeconds();
    sample.stationsContextSwitches = childrenContextSwitches();
    return sample;
}

std::string describeRun(const std::vector<ServerProbe>& servers, const CounterSample& before,
                        const CounterSample& after, int saves) {
    const double per = saves > 0 ? saves : 1;
    std::ostringstream out;
    out << std::fixed << std::setprecision(1) << "    load " << before.load << " -> " << after.load
        << "; CPU seconds:";
    for (std::size_t i = 0; i < servers.size(); ++i) {
        out << " " << servers[i].name << " "
            << after.serverCpuSeconds[i] - before.serverCpuSeconds[i];
    }
    out << ", workstations " << after.stationsCpuSeconds - before.stationsCpuSeconds
        << "; context switches per save:";
    for (std::size_t i = 0; i < servers.size(); ++i) {
        out << " " << servers[i].name << " "
            << (after.serverContextSwitches[i] - before.serverContextSwitches[i]) / per;
    }
    out << ", workstations "
        << (after.stationsContextSwitches - before.stationsContextSwitches) / per << "\n";
    for (std::size_t i = 0; i < servers.size(); ++i) {
        const auto delta = [&](const char* name) {
            const auto was = before.status[i].find(name);
            const auto is = after.status[i].find(name);
            return was == before.status[i].end() || is == after.status[i].end()
                       ? 0.0
                       : is->second - was->second;
        };
        out << "    " << servers[i].name << std::setprecision(2) << " per save: statements "
            << delta("QUESTIONS") / per << ", commits " << delta("COM_COMMIT") / per
            << ", rollbacks " << delta("COM_ROLLBACK") / per << ", fsyncs "
            << delta("INNODB_DATA_FSYNCS") / per << ", log writes "
            << delta("INNODB_LOG_WRITES") / per;
        if (after.status[i].count("WSREP_REPLICATED") > 0) {
            out << ", write sets replicated " << delta("WSREP_REPLICATED") / per << ", received "
                << delta("WSREP_RECEIVED") / per << "; refused commits: certification "
                << delta("WSREP_LOCAL_CERT_FAILURES") << ", aborted by a replicated one "
                << delta("WSREP_LOCAL_BF_ABORTS") << "; flow control paused "
                << std::setprecision(1) << delta("WSREP_FLOW_CONTROL_PAUSED_NS") / 1e9 << " s";
        }
        out << "\n";
    }
    return out.str();
}

std::string describeDurability(const std::vector<ServerProbe>& servers) {
    std::ostringstream out;
    for (const auto& server : servers) {
        out << "    " << server.name << ": "
            << server.ask("SELECT CONCAT('innodb_flush_log_at_trx_commit=', "
                          "@@innodb_flush_log_at_trx_commit, ' log_bin=', @@log_bin, "
                          "' sync_binlog=', @@sync_binlog, ' innodb_log_file_size=', "
                          "@@innodb_log_file_size DIV 1048576, 'M wsrep_on=', @@wsrep_on, "
                          "' wsrep_sync_wait=', @@wsrep_sync_wait)")
            << "\n";
    }
    return out.str();
}

} // namespace office
