#pragma once

// Plays one scenario against a program started in this process, acting as the user through
// a driver of the headless backend or of the Qt backend (user_driver.h).

#include "runtime/ui/user_driver.h"
#include "scenario_database.h"
#include "scenario_script.h"
#include "server_link.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <string>

namespace scenario {

struct RunnerOptions {
    std::string program;                       // registered name of the program to start
    std::chrono::milliseconds timeout{120000}; // of every wait
    const ScenarioDatabase* database = nullptr;
    std::string sampleFolder; // the project's config/, whose sample files `sample` copies
};

class ScenarioRunner {
public:
    ScenarioRunner(rt::ui::UserDriver& ui, RunnerOptions options);

    // Plays the script; on the first failure prints the line, what was expected and the open
    // windows, and answers false.
    bool run(const Script& script);

private:
    struct Failure {
        std::string expected;
        std::string found;
    };

    void execute(const Command& command);
    void idle();
    void waitFor(const std::string& what, const std::function<bool()>& done);
    rt::ui::WindowId currentWindow() const;
    int controlOf(const std::string& reference);
    rt::ui::RequestId messageTakingKeys() const;
    void pressKeys(const std::string& names);
    int rowOf(int list, const std::string& row);
    static int position(const std::string& text); // a window position in units
    const ScenarioDatabase& database() const;
    void startProgram();
    // Points the program at the server through a link that `server down` and `server up` cut
    // and restore.
    void openServerLink();
    void holdFills(const Command& command);
    void checkRows(const Command& command);
    void checkQuery(const Command& command);
    void writeFile(const Command& command);
    void copySample(const std::string& name);
    std::string readFile(const std::string& name) const;
    void checkFileLines(const Command& command);
    void checkPdfPage(const Command& command);
    void report(const Script& script, const Command& command, const Failure& failure) const;

    rt::ui::UserDriver& ui_;
    RunnerOptions options_;
    rt::ui::WindowId window_ = 0;
    rt::ui::RequestId message_ = 0;
    bool started_ = false;
    std::optional<ServerLink> serverLink_;
};

} // namespace scenario
