// Each top-level folder of the program's code is one layer: a file includes only its own
// folder and the layers below it, and a subsystem never includes another subsystem's files.
// The includes are read from the sources, so a file that breaks the rule fails here by name.

#include "tests/app/program_sources.h"

#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::set<std::string> subsystems = {"shell",          "registers", "donations",
                                          "correspondence", "reports",   "generator"};

// The folders each layer may include, besides its own.
std::set<std::string> allowedBelow(const std::string& folder) {
    if (folder == "runtime") {
        return {};
    }
    if (folder == "services") {
        return {"runtime"};
    }
    if (folder == "pattern") {
        return {"runtime", "services"};
    }
    if (subsystems.contains(folder)) {
        return {"runtime", "services", "pattern"};
    }
    return {};
}

std::vector<std::string> violations() {
    static const std::regex include(R"re(#include "([a-z_]+)/)re");
    std::vector<std::string> found;
    std::vector<std::string> folders = {"runtime", "services", "pattern"};
    folders.insert(folders.end(), subsystems.begin(), subsystems.end());
    for (const auto& [path, text] : apptest::programSources(folders)) {
        const std::string folder = path.substr(0, path.find('/'));
        const std::set<std::string> allowed = allowedBelow(folder);
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            std::smatch match;
            if (!std::regex_search(line, match, include)) {
                continue;
            }
            const std::string target = match[1].str();
            if (target != folder && !allowed.contains(target)) {
                found.push_back(path + " includes " + target + "/");
            }
        }
    }
    return found;
}

TEST(LayersTest, EveryFileIncludesOnlyItsOwnFolderAndTheLayersBelow) {
    const std::vector<std::string> found = violations();
    std::ostringstream listed;
    for (const std::string& line : found) {
        listed << line << '\n';
    }
    EXPECT_TRUE(found.empty()) << listed.str();
}

} // namespace
