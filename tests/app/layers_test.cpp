// Each top-level folder of the program's code is one layer: a file includes only its own
// folder and the layers below it, and a subsystem never includes another subsystem's files.
// The includes are read from the sources, so a file that breaks the rule fails here by name.

#include <filesystem>
#include <fstream>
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
    const std::filesystem::path root = VOMAR_SOURCE_DIR;
    std::vector<std::string> found;
    std::vector<std::string> folders = {"runtime", "services", "pattern"};
    folders.insert(folders.end(), subsystems.begin(), subsystems.end());
    for (const std::string& folder : folders) {
        const std::set<std::string> allowed = allowedBelow(folder);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) {
                continue;
            }
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line)) {
                std::smatch match;
                if (!std::regex_search(line, match, include)) {
                    continue;
                }
                const std::string target = match[1].str();
                if (target != folder && !allowed.contains(target)) {
                    found.push_back(std::filesystem::relative(entry.path(), root).string() +
                                    " includes " + target + "/");
                }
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
