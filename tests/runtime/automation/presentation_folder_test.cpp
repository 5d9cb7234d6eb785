// The folder of the copies that an application shows but has not saved: in the temporary
// folder, under a name that neither the process number nor anything else foretells, for this
// user only, and gone with everything in it when the program ends.

#include "runtime/automation/desktop_opener.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A program's run in a process of its own: makes the folder, puts a copy in it, tells its
// name through `pipe` and ends as a program ends (exit, not _exit).
[[noreturn]] void runProgram(int pipe) {
    const fs::path folder = rt::automation::presentationFolder();
    std::ofstream(folder / "popis.xlsx") << "kopija";
    const std::string name = folder.string();
    const bool told = ::write(pipe, name.data(), name.size()) == static_cast<ssize_t>(name.size());
    ::close(pipe);
    std::exit(told ? 0 : 1);
}

TEST(PresentationFolder, IsUnforeseeableForThisUserOnlyAndGoneWhenTheProgramEnds) {
    std::array<int, 2> pipe{};
    ASSERT_EQ(::pipe(pipe.data()), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe[0]);
        runProgram(pipe[1]);
    }
    ::close(pipe[1]);
    std::string name;
    std::array<char, 512> buffer{};
    for (ssize_t n = 0; (n = ::read(pipe[0], buffer.data(), buffer.size())) > 0;) {
        name.append(buffer.data(), static_cast<std::size_t>(n));
    }
    ::close(pipe[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const fs::path folder(name);
    EXPECT_EQ(folder.parent_path(), fs::temp_directory_path());
    EXPECT_TRUE(folder.filename().string().starts_with("vomar-office-")) << name;
    EXPECT_NE(folder.filename().string(), "vomar-office-" + std::to_string(child)) << name;
    EXPECT_FALSE(fs::exists(folder)) << name << " is left behind";
}

TEST(PresentationFolder, IsOneFolderOfThisUserWhileTheProgramRuns) {
    const fs::path folder = rt::automation::presentationFolder();
    EXPECT_EQ(rt::automation::presentationFolder(), folder);
    const fs::perms perms = fs::status(folder).permissions();
    EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    EXPECT_EQ(perms & fs::perms::owner_all, fs::perms::owner_all);
}

} // namespace
