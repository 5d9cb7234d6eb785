#pragma once

// The office benchmark's helpers, each a process of its own made by fork before the parent has
// any thread: the relay between the workstations and the server, which the parent cuts and
// restores, and the deleting clerk, who deletes the newest donations while the workstations
// save.

#include "pipe_line.h"
#include "scenario_database.h"

#include <string>
#include <sys/types.h>

namespace office {

class HelperProcess {
public:
    HelperProcess() = default;
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;
    ~HelperProcess() { stop(); }

    bool running() const { return pid_ > 0; }
    // Tells it a line and waits for its answer.
    std::string tell(const std::string& line);
    // Tells it to stop and waits for its end.
    void stop();

protected:
    // The child's next line.
    std::string answer() { return readLine(fromChild_.read); }

    // Forks; the child runs `body` with its ends of the pipes and ends with it.
    template <class Body>
    bool start(Body body) {
        if (!toChild_.open() || !fromChild_.open()) {
            return false;
        }
        pid_ = ::fork();
        if (pid_ < 0) {
            return false;
        }
        if (pid_ == 0) {
            toChild_.closeWrite();
            fromChild_.closeRead();
            body(fromChild_.write, toChild_.read);
            ::_exit(0);
        }
        toChild_.closeRead();
        fromChild_.closeWrite();
        return true;
    }

private:
    pid_t pid_ = -1;
    Pipe toChild_;
    Pipe fromChild_;
};

// The relay: once started, VOMAR_ODBC_DSN and ODBCINI of this process name a data source that
// runs through it (in `folder`), so that workstations made afterwards connect through it.
class Relay : public HelperProcess {
public:
    bool start(const std::string& folder);
    void cut() { tell("down"); }
    void restore() { tell("up"); }
};

// The deleting clerk: runs the deleting procedure again and again until stopped; while the
// server cannot be reached, tries again a second later.
class DeletingClerk : public HelperProcess {
public:
    bool start(const scenario::ScenarioDatabase& database);
};

// Stops the private server and starts it again on the same port (scripts/db of the project);
// "" or what went wrong.
std::string restartServer();

} // namespace office
