#pragma once

// Scenario files: one command a line, "#" starts a comment line, arguments separated by
// blanks, double quotes around an argument with blanks (\" inside them). A command's last
// text argument may also be written without quotes: it is then the rest of the line.
// `file`, `query` and `rows` take the lines that follow, up to a line "end". Texts stay
// UTF-8 here.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

struct Command {
    int line = 0;
    std::string source; // the line as written
    std::string name;
    std::vector<std::string> arguments;
    std::vector<std::string> block;
};

struct Script {
    std::string file;
    std::vector<Command> commands;

    bool uses(std::string_view command) const;
};

class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& message)
        : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}
    int line() const noexcept { return line_; }

private:
    int line_;
};

Script parseScript(std::string file, std::string_view contents);

} // namespace scenario
