#pragma once

// Runs Python 3 (Debian's, with python3-openpyxl and python3-docx) as an independent reader
// or writer of office files in tests. The script and its arguments go as an argument list.

#include <string>
#include <vector>

namespace automation_test {

struct PythonResult {
    int exitCode = -1;
    std::string output; // standard output, UTF-8
    std::string errors; // standard error
};

// Runs `/usr/bin/python3 -c script args...` (or python3 from the search path when Debian's
// is missing) and waits for it.
PythonResult runPython(const std::string& script, const std::vector<std::string>& args);

// The lines of a text without their line ends.
std::vector<std::string> lines(const std::string& text);

} // namespace automation_test
