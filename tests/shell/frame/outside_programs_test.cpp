/*
 * Tests for starting outside programs from an argument list, with no shell in between, through
 * shell::runAndWait and shell::startProgram. Both take a shell::ProgramCall of five fields: the
 * arguments, the working folder, extra environment variables, an input file and an errors file. A
 * normal exit returns the program's own code, a death by signal returns 128 plus the signal, and a
 * failure to start returns 127. startProgram returns at once and only says whether the launch
 * succeeded.
 */
#include "services/desktop/outside_programs.h"
#include "temporary_folder.h"

#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

// Each case is traced through the exit-code rule: "exit 3" gives 3, a shell that sends itself
// SIGTERM (15) gives 128 + 15 = 143, and both an unknown program and an empty argument list give
// 127.
TEST(OutsideProgramsTest, ExitCodesComeBack) {
    struct Case {
        std::vector<std::string> arguments;
        int code;
    };
    for (const Case& c : {Case{{"sh", "-c", "exit 0"}, 0}, Case{{"sh", "-c", "exit 3"}, 3},
                          Case{{"sh", "-c", "kill -TERM $$"}, 128 + 15},
                          Case{{"no-such-program-here"}, 127}, Case{{}, 127}}) {
        // Only the argument list is filled in here; the folder, environment, input and errors
        // fields stay empty.
        EXPECT_EQ(shell::runAndWait({c.arguments, {}, {}, {}, {}}), c.code)
            << (c.arguments.empty() ? "" : c.arguments.back());
    }
}

TEST(OutsideProgramsTest, ArgumentsArePassedAsTheyAre) {
    // A shell would split or expand these; an argument list passes them unchanged.
    EXPECT_EQ(shell::runAndWait(
                  {{"sh", "-c", "test \"$1\" = 'a b;$(x)*'", "sh", "a b;$(x)*"}, {}, {}, {}, {}}),
              0);
}

// The input file is named relative to the working folder, so "input.txt" is found only if the
// folder is applied first; the script fails unless its first line, its folder and WHERE all match.
TEST(OutsideProgramsTest, FolderEnvironmentAndInputAreTheCallers) {
    const TemporaryFolder folder;
    folder.write("input.txt", "first line\n");
    const shell::ProgramCall call{
        {"sh", "-c", "read line && test \"$line\" = 'first line' && test \"$(pwd)\" = \"$WHERE\""},
        folder.path().string(),
        {{"WHERE", folder.path().string()}},
        "input.txt",
        {}};
    EXPECT_EQ(shell::runAndWait(call), 0);
}

// Standard error goes to the errors file, which gets mode 0600, and the program's own exit code 2
// still comes back.
TEST(OutsideProgramsTest, TheStandardErrorGoesIntoTheErrorsFileOfTheCallersOwn) {
    const TemporaryFolder folder;
    const std::string errors = (folder.path() / "errors.txt").string();
    EXPECT_EQ(shell::runAndWait({{"sh", "-c", "echo 'no such database' >&2; exit 2"},
                                 folder.path().string(),
                                 {},
                                 {},
                                 errors}),
              2);
    EXPECT_EQ(folder.read("errors.txt"), "no such database\n");
    EXPECT_EQ(folder.mode("errors.txt"), 0600U);
}

// An input file that cannot be opened counts like a missing program: 127 comes back.
TEST(OutsideProgramsTest, MissingInputFileIsAFailureToStart) {
    const TemporaryFolder folder;
    EXPECT_EQ(shell::runAndWait({{"true"}, folder.path().string(), {}, "missing.sql", {}}), 127);
}

// startProgram does not wait, so the test polls for the file for up to 500 × 10 ms, that is five
// seconds.
TEST(OutsideProgramsTest, StartedProgramRunsOnWithoutUs) {
    const TemporaryFolder folder;
    ASSERT_TRUE(
        shell::startProgram({{"sh", "-c", "touch started"}, folder.path().string(), {}, {}, {}}));
    for (int i = 0; i < 500 && !folder.exists("started"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(folder.exists("started"));
    EXPECT_FALSE(shell::startProgram({{"no-such-program-here"}, {}, {}, {}, {}}));
}

TEST(OutsideProgramsTest, AProgramGetsNoDescriptorOfOursButTheStandardOnes) {
    // A descriptor opened without close-on-exec, as a database connection's socket may be.
    const int held = ::open("/dev/zero", O_RDONLY);
    // Above 2 means the descriptor is not one of the standard three, so a leak would show as an
    // extra entry.
    ASSERT_GT(held, 2);
    const TemporaryFolder folder;
    const std::string listing = (folder.path() / "descriptors.txt").string();
    const std::string standIn =
        std::string(VOMAR_SOURCE_DIR) + "/tests/support/list_descriptors.py";
    EXPECT_EQ(shell::runAndWait({{standIn}, {}, {{"DESCRIPTORS_FILE", listing}}, {}, {}}), 0);
    ::close(held);
    const std::string text = folder.read("descriptors.txt");
    EXPECT_EQ(text.find("/dev/zero"), std::string::npos) << text;
    // The helper writes its open descriptors to DESCRIPTORS_FILE; neither the /dev/zero path nor a
    // line starting with descriptor 3 may appear.
    EXPECT_EQ(text.find("\n3 "), std::string::npos) << text;
}

// Only sh is looked up here, which shows that a program found on the search path counts; an
// unknown name gives an empty optional.
TEST(OutsideProgramsTest, FindsProgramsOnThePath) {
    EXPECT_TRUE(shell::findProgramBesideUs("sh").has_value());
    EXPECT_FALSE(shell::findProgramBesideUs("no-such-program-here").has_value());
}

} // namespace
