// The window catalogue is the one place where a window is made known: every window that the
// frame, its toolbar and menus, the gates, the login and the windows themselves start by name
// is registered by the program vomar, or stands on the list of windows not built yet. The
// list only shrinks: a window that gets registered must leave it. The names are read from
// the program's sources: those written in a start (both sides of a choice), and those kept as
// data (a lookup's pick list, a linked list's form), written as shell::WindowName{"..."}.

#include "services/desktop/window_catalog.h"
#include "tests/app/program_sources.h"

#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Windows that are started by name but not built yet.
const std::set<std::string> notBuiltYet = {};

// The folders of the program's own code.
const std::vector<std::string> sourceFolders = {
    "app",       "services",       "shell",   "pattern",  "registers",
    "donations", "correspondence", "reports", "generator"};

// The places that start a window by a name given elsewhere (a parameter, or a name kept as
// data and written out as shell::WindowName{"..."} where it is given): file and argument.
const std::set<std::pair<std::string, std::string>> forwardingStarts = {
    {"shell/main_frame.cpp", "name"},      // the frame's menu and toolbar entries
    {"pattern/pick_list.cpp", "listName"}, // a register as a pick list
    {"donations/donor_rows.cpp", "config_.formName"},
    {"donations/donation_records.cpp", "list"},
    {"donations/import/row_form.cpp", "lookup.list"},
    {"reports/report_menu.cpp", "lookup.window"},
};

struct Sources {
    // Every window name the program may start, with a file that names it.
    std::map<std::string, std::string> names;
    // The starts by a name not written in the call: file and first argument.
    std::set<std::pair<std::string, std::string>> forwarded;
};

// The first argument of the call whose opening parenthesis is at `open`, and every name
// written as a text anywhere in its arguments (both sides of a choice included).
std::pair<std::string, std::vector<std::string>> argumentsAt(const std::string& source,
                                                             std::size_t open) {
    static const std::regex text(R"re("([A-Z][A-Z0-9_]*)")re");
    int depth = 0;
    std::size_t end = open;
    std::size_t firstEnd = std::string::npos;
    for (; end < source.size(); ++end) {
        const char c = source[end];
        if (c == '(' || c == '{' || c == '[') {
            ++depth;
        } else if (c == ')' || c == '}' || c == ']') {
            if (--depth == 0) {
                break;
            }
        } else if (c == ',' && depth == 1 && firstEnd == std::string::npos) {
            firstEnd = end;
        }
    }
    const std::string all = source.substr(open + 1, end - open - 1);
    std::string first = all.substr(0, std::min(all.size(), firstEnd - open - 1));
    first.erase(0, first.find_first_not_of(" \n"));
    first.erase(first.find_last_not_of(" \n") + 1);
    std::vector<std::string> names;
    for (std::sregex_iterator m(all.begin(), all.end(), text), e; m != e; ++m) {
        names.push_back((*m)[1].str());
    }
    return {first, names};
}

Sources readSources() {
    static const std::regex call(
        R"(\b(startWindow|callWindow|startIfRegistered|runIfRegistered|newThread|pickFrom)\()");
    static const std::regex kept(R"re(\bWindowName\{"([A-Z0-9_]+)"\})re");
    Sources found;
    for (const auto& [file, source] : apptest::programSources(sourceFolders)) {
        for (std::sregex_iterator m(source.begin(), source.end(), call), e; m != e; ++m) {
            const auto open = static_cast<std::size_t>(m->position(0) + m->length(0) - 1);
            const auto [first, names] = argumentsAt(source, open);
            // A declaration or definition of the start functions themselves.
            if (first.find("std::string_view") != std::string::npos ||
                first.find("const char*") != std::string::npos) {
                continue;
            }
            if (names.empty()) {
                found.forwarded.emplace(file, first);
            }
            for (const auto& name : names) {
                found.names.emplace(name, file);
            }
        }
        for (std::sregex_iterator m(source.begin(), source.end(), kept), e; m != e; ++m) {
            found.names.emplace((*m)[1].str(), file);
        }
    }
    return found;
}

std::map<std::string, std::string> startedWindows() {
    return readSources().names;
}

TEST(WindowCatalog, EveryWindowStartedByNameIsRegisteredOrNotBuiltYet) {
    const auto started = startedWindows();
    ASSERT_TRUE(started.contains("KATPRIZNAJA")) << "the frame's toolbar was not found";
    ASSERT_TRUE(started.contains("UNOSEVIDAVANJA2")) << "the names kept as data were not found";
    for (const auto& [name, file] : started) {
        EXPECT_TRUE(shell::findWindow(name) || notBuiltYet.contains(name))
            << name << " (started in " << file
            << ") is neither registered in app/vomar_windows.cpp nor on the list of windows "
               "not built yet";
    }
}

TEST(WindowCatalog, ANameKeptAsDataIsWrittenOutWhereItIsGiven) {
    const auto forwarded = readSources().forwarded;
    for (const auto& [file, argument] : forwarded) {
        EXPECT_TRUE(forwardingStarts.contains({file, argument}))
            << file << " starts a window by the name in \"" << argument
            << "\": keep that name as a shell::WindowName{\"...\"} where it is given, and add "
               "the start to the forwarding ones of this test";
    }
    for (const auto& site : forwardingStarts) {
        EXPECT_TRUE(forwarded.contains(site)) << site.first << " no longer starts a window by \""
                                              << site.second << "\": take it off the list";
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
