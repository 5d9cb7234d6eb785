// scenario [--program NAME] [--backend headless|qt] [--keep] [--timeout SECONDS]
//          [--schema FILE] [--one-folder] FILE...
//
// Plays scenario files against a program started inside this process on the headless
// backend, or on the Qt backend's widgets (offscreen when no display is set). Each file runs
// in a process of its own (a fork of this one, made before any thread exists), in a fresh
// working folder, against a fresh database made from the base schema; with --one-folder the
// files play one after the other as runs of the program in one working folder against one
// database (what a run leaves, the next finds). See docs/scenarios.md.

#include "runtime/core/cp1250.h"
#include "runtime/core/transaction_guard.h"
#include "runtime/qt/qt_host.h"
#include "runtime/ui/headless/backend.h"
#include "runtime/ui/headless/user_driver.h"
#include "scenario_database.h"
#include "scenario_runner.h"
#include "scenario_script.h"

#include <QGuiApplication>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Options {
    std::string program = "vomar";
    std::string backend = "headless";
    bool keep = false;
    bool oneFolder = false;
    int timeoutSeconds = 120;
    std::string schema = "sql/OsnovnaBaza.sql";
    // The sample files (config/ of the folder the runner is started in: the project's root).
    std::string sampleFolder = (std::filesystem::current_path() / "config").string();
    std::vector<std::string> files;
};

int usage() {
    std::cerr << "usage: scenario [--program vomar|tabgrif] [--backend headless|qt] [--keep] "
                 "[--timeout SECONDS] [--schema FILE] [--one-folder] FILE...\n";
    return 2;
}

std::string newWorkFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/scenario-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    return pattern;
}

// A person asked something while a transaction was open on the asking thread fails the
// scenario, whatever else it checks.
std::atomic<bool> askedInTransaction{false};

void failOnTransactionBreach() {
    rt::onTransactionBreach([](const std::string& request) {
        std::cout << "FAILED: a person was asked while a transaction was open on the thread: "
                  << rt::cp1250ToUtf8(request) << std::endl;
        askedInTransaction = true;
    });
}

// Plays one script in a child process; answers whether it passed.
bool playInChild(const scenario::Script& script, const Options& options, const std::string& folder,
                 const scenario::ScenarioDatabase* database) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        std::cout << "FAILED " << script.file << ": cannot fork\n";
        return false;
    }
    if (child == 0) {
        failOnTransactionBreach();
        bool passed = false;
        if (::chdir(folder.c_str()) == 0) {
            const scenario::RunnerOptions runnerOptions{
                options.program, std::chrono::seconds(options.timeoutSeconds), database,
                options.sampleFolder};
            if (options.backend == "qt") {
                // The Qt event loop takes this thread; the scenario plays on another.
                int argc = 1;
                char name[] = "scenario";
                char* argv[] = {name, nullptr};
                rt::qt::runWithUserDriver(argc, argv, [&](rt::ui::UserDriver& driver) {
                    scenario::ScenarioRunner runner(driver, runnerOptions);
                    const bool played = runner.run(script) && !askedInTransaction;
                    // The process ends here, as the program's end ends it: tearing the event
                    // loop and the backend down under the program's running threads is no
                    // part of what a scenario checks.
                    std::fflush(nullptr);
                    std::_Exit(played ? 0 : 1);
                    return 1;
                });
            } else {
                // Reports draw their pages with fonts, which take a QGuiApplication; the
                // headless backend shows no widgets, so the offscreen platform serves. It
                // lives until the process ends.
                ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
                int argc = 1;
                char name[] = "scenario";
                char* argv[] = {name, nullptr};
                static_cast<void>(new QGuiApplication(argc, argv));
                auto ui = std::make_shared<rt::ui::HeadlessBackend>();
                rt::ui::setBackend(ui);
                rt::ui::HeadlessUserDriver driver(ui);
                scenario::ScenarioRunner runner(driver, runnerOptions);
                passed = runner.run(script) && !askedInTransaction;
            }
        }
        std::fflush(nullptr);
        std::_Exit(passed ? 0 : 1); // the program's threads end with the process
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    if (WIFSIGNALED(status)) {
        std::cout << "FAILED " << script.file << ": the program died of signal " << WTERMSIG(status)
                  << '\n';
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::optional<scenario::Script> readScript(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cout << "FAILED " << file << ": cannot read it\n";
        return std::nullopt;
    }
    std::stringstream contents;
    contents << in.rdbuf();
    try {
        return scenario::parseScript(file, contents.str());
    } catch (const scenario::ScriptError& error) {
        std::cout << "FAILED " << file << ": " << error.what() << '\n';
        return std::nullopt;
    }
}

// Plays the files, each as a run of the program of its own, in one fresh working folder
// against one fresh database; answers whether all passed.
bool playFiles(const std::vector<std::string>& files, const Options& options, int index) {
    std::vector<scenario::Script> scripts;
    for (const auto& file : files) {
        auto script = readScript(file);
        if (!script) {
            return false;
        }
        scripts.push_back(std::move(*script));
    }
    const std::string& named = files.front();
    const std::string folder = newWorkFolder();
    if (folder.empty()) {
        std::cout << "FAILED " << named << ": cannot make a working folder\n";
        return false;
    }
    std::optional<scenario::ScenarioDatabase> database;
    bool passed = true;
    if (scenario::ScenarioDatabase::available()) {
        database.emplace(scenario::ScenarioDatabase::freshName(index));
        const std::string schema =
            std::filesystem::exists(options.schema) ? options.schema : std::string{};
        if (const auto failed = database->create(schema); !failed.empty()) {
            std::cout << "FAILED " << named << ": the database could not be made: " << failed;
            passed = false;
        } else {
            database->writeServerSettings(folder);
        }
    }
    for (std::size_t k = 0; passed && k < scripts.size(); ++k) {
        passed = playInChild(scripts[k], options, folder, database ? &*database : nullptr);
        if (files.size() > 1) {
            std::cout << (passed ? "ok     " : "FAILED ") << files[k] << " (run " << k + 1 << " of "
                      << files.size() << ")\n";
        }
    }
    if (options.keep) {
        std::cout << "kept " << folder << (database ? " and the database " + database->name() : "")
                  << '\n';
    } else {
        if (database) {
            database->drop();
        }
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    if (files.size() == 1) {
        std::cout << (passed ? "ok     " : "FAILED ") << named << '\n';
    }
    return passed;
}

} // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    // A scenario never starts the desktop's own office program: a copy the program shows goes
    // to the program that VOMAR_OFFICE_PROGRAM names, and to none when it names none.
    ::setenv("VOMAR_OFFICE_PROGRAM", "", 0);
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--program" && i + 1 < argc) {
            options.program = argv[++i];
        } else if (argument == "--backend" && i + 1 < argc) {
            options.backend = argv[++i];
            if (options.backend != "headless" && options.backend != "qt") {
                return usage();
            }
        } else if (argument == "--keep") {
            options.keep = true;
        } else if (argument == "--one-folder") {
            options.oneFolder = true;
        } else if (argument == "--timeout" && i + 1 < argc) {
            options.timeoutSeconds = std::max(1, std::atoi(argv[++i]));
        } else if (argument == "--schema" && i + 1 < argc) {
            options.schema = argv[++i];
        } else if (!argument.empty() && argument.front() == '-') {
            return usage();
        } else {
            options.files.push_back(argument);
        }
    }
    if (options.files.empty()) {
        return usage();
    }
    if (options.oneFolder) {
        return playFiles(options.files, options, 1) ? 0 : 1;
    }
    bool allPassed = true;
    int index = 0;
    for (const auto& file : options.files) {
        allPassed = playFiles({file}, options, ++index) && allPassed;
    }
    return allPassed ? 0 : 1;
}
