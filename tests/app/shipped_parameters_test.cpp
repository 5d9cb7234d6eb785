// The sample parameter file config/setup_vm.inc (which scripts/prepare-workdir puts into a
// new working folder) sets every named parameter that the program vomar reads, each with a
// value. The names are read from the program's sources: every capitalised text written in a
// call of QSET, and the invitation rules' names.

#include "runtime/core/cp1250.h"
#include "services/datamodel/datamodel_files.h"
#include "services/donor_rules/invitation_rules.h"
#include "tests/app/program_sources.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <string>

namespace {

// The names read in the program vomar's own code (the tool tabgrif has a parameter file of
// its own).
std::set<std::string> parametersReadBySources() {
    static const std::regex call(R"re(QSET\(([^;]*)\))re");
    static const std::regex name(R"re("([A-Z][A-Z0-9_]{3,})")re");
    std::set<std::string> names;
    for (const apptest::SourceFile& file :
         apptest::programSources({"app", "services", "shell", "pattern", "registers", "donations",
                                  "correspondence", "reports"})) {
        const std::string& source = file.text;
        for (std::sregex_iterator c(source.begin(), source.end(), call), end; c != end; ++c) {
            const std::string arguments = (*c)[1].str();
            for (std::sregex_iterator n(arguments.begin(), arguments.end(), name); n != end; ++n) {
                names.insert((*n)[1].str());
            }
        }
    }
    for (const std::string_view invitation : shell::invitationParameterNames) {
        names.emplace(invitation);
    }
    return names;
}

TEST(ShippedParameters, SetEveryParameterTheProgramReads) {
    const std::set<std::string> names = parametersReadBySources();
    // The scan found the calls (it would pass on nothing otherwise).
    for (const char* known : {"KORNAZIV", "KORADRESA", "KORMJESTO", "ZABRANAMJM", "ZABRANAMJZ"}) {
        EXPECT_TRUE(names.contains(known)) << known;
    }

    GLO_SETUP = (std::filesystem::path(VOMAR_SOURCE_DIR) / "config" / "setup_vm.inc").string();
    loadNamedParameters();
    for (const std::string& parameter : names) {
        const auto value = namedParameter(parameter);
        ASSERT_TRUE(value.has_value()) << parameter << " is not in config/setup_vm.inc";
        EXPECT_FALSE(value->empty()) << parameter << " has no value";
    }
    EXPECT_TRUE(shell::missingInvitationParameters().empty());
    EXPECT_EQ(rt::cp1250ToUtf8(namedParameter("KORMJESTO").value_or("")), "Zagreb");
    GLO_SETUP = "";
}

} // namespace
