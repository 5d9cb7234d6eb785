#pragma once

// Running an outside program with an argument list (never through a shell), with extra
// environment variables and optional standard input, and collecting what it writes.

#include <map>
#include <string>
#include <vector>

namespace scenario {

struct ProcessResult {
    int exitCode = -1;  // -1 when it could not run or was ended by a signal
    std::string output; // standard output
    std::string errors; // standard error
};

struct ProcessOptions {
    std::map<std::string, std::string> environment; // added to (or replacing in) ours
    std::string inputFile;                          // standard input from this file
    std::string inputText;                          // otherwise from this text
};

ProcessResult runProcess(const std::vector<std::string>& arguments,
                         const ProcessOptions& options = {});

} // namespace scenario
