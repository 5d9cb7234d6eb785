// The window catalogue is the one place where a window is made known: every window that the
// frame, its toolbar and menus, the gates, the login and the windows themselves start by name
// is registered by the program vomar, or stands on the list of windows not built yet. The
// list only shrinks: a window that gets registered must leave it.

#include "shell/services/window_catalog.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// Windows that are started by name but not built yet.
const std::set<std::string> notBuiltYet = {};

// The folders of the program's own code.
const char* const sourceFolders[] = {"app",       "shell",   "pattern",        "registers",
                                     "donations", "reports", "correspondence", "generator"};

// Every window name that the program's code starts, with a file that starts it.
std::map<std::string, std::string> startedWindows() {
    static const std::regex call(
        R"(\b(startWindow|callWindow|startIfRegistered|runIfRegistered|newThread)\("([A-Z0-9_]+)\")");
    std::map<std::string, std::string> names;
    for (const char* folder : sourceFolders) {
        const std::filesystem::path root = std::filesystem::path(VOMAR_SOURCE_DIR) / folder;
        if (!std::filesystem::exists(root)) {
            continue;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (entry.path().extension() != ".cpp") {
                continue;
            }
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            for (std::sregex_iterator m(source.begin(), source.end(), call), end; m != end; ++m) {
                names.emplace((*m)[2].str(),
                              std::filesystem::relative(entry.path(), VOMAR_SOURCE_DIR).string());
            }
        }
    }
    return names;
}

TEST(WindowCatalog, EveryWindowStartedByNameIsRegisteredOrNotBuiltYet) {
    const auto started = startedWindows();
    ASSERT_TRUE(started.contains("KATPRIZNAJA")) << "the frame's toolbar was not found";
    for (const auto& [name, file] : started) {
        EXPECT_TRUE(shell::findWindow(name) || notBuiltYet.contains(name))
            << name << " (started in " << file
            << ") is neither registered in app/vomar_windows.cpp nor on the list of windows "
               "not built yet";
    }
}

TEST(WindowCatalog, TheListOfWindowsNotBuiltYetHoldsOnlyThoseStartedAndUnregistered) {
    const auto started = startedWindows();
    for (const auto& name : notBuiltYet) {
        EXPECT_FALSE(shell::findWindow(name))
            << name << " is registered now: take it off the list of windows not built yet";
        EXPECT_TRUE(started.contains(name)) << name << " is started nowhere: take it off the list";
    }
}

} // namespace
