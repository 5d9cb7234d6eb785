#pragma once

// Starting other programs: always by an argument list, never through a shell, so no
// argument can change what is run, and with no descriptor of ours but the standard three (a
// database connection's socket stays ours). The calling procedure thread gives up the runtime lock
// while it waits for a program.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace shell {

struct ProgramCall {
    std::vector<std::string> arguments; // arguments[0]: the program (a path, or a name on PATH)
    std::string folder;                 // current folder of the program; empty: ours
    // Variables added to (or replacing those of) our environment.
    std::vector<std::pair<std::string, std::string>> environment;
    std::string input; // a file that becomes the program's standard input; empty: ours
    // A file (made anew, readable by its owner only) that takes the program's standard error,
    // for the reason of a failure; empty: ours.
    std::string errors;
};

// Runs the program and waits for it. The exit code; 127 when the program cannot be started
// (or its input file not opened), 128 + the signal's number when a signal ended it.
int runAndWait(const ProgramCall& call);

// Starts the program and returns at once; false when it cannot be started. The program is
// reaped when it ends.
bool startProgram(const ProgramCall& call);

// `name` in the folder of our own executable when it is there, else `name` found through
// PATH; no value when neither has it.
std::optional<std::string> findProgramBesideUs(const std::string& name);

// The folder of our own executable (empty when unknown).
std::string ownFolder();

} // namespace shell
