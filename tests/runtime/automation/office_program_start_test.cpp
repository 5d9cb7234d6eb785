// The office program that shows a copy, and any program started to live on by itself, gets
// no descriptor of the program: a database connection's socket or a file it holds open
// would otherwise stay open for as long as the started program runs.
#include "runtime/automation/desktop_opener.h"
#include "runtime/core/detached_process.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path standIn = fs::path(VOMAR_SOURCE_DIR) / "tests/support/list_descriptors.py";

// Descriptors of this process that a careless start would hand on: a file and a socket
// pair, both opened without close-on-exec.
class HeldDescriptors {
public:
    HeldDescriptors() {
        file_ = ::open("/dev/zero", O_RDONLY);
        ::socketpair(AF_UNIX, SOCK_STREAM, 0, sockets_);
    }
    ~HeldDescriptors() {
        ::close(file_);
        ::close(sockets_[0]);
        ::close(sockets_[1]);
    }
    HeldDescriptors(const HeldDescriptors&) = delete;
    HeldDescriptors& operator=(const HeldDescriptors&) = delete;
    bool held() const { return file_ > 2 && sockets_[0] > 2 && sockets_[1] > 2; }

private:
    int file_ = -1;
    int sockets_[2] = {-1, -1};
};

class Folder {
public:
    Folder() {
        std::string name = (fs::temp_directory_path() / "vomar-start-XXXXXX").string();
        path_ = ::mkdtemp(name.data());
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The stand-in's listing, once it has written it (it runs on by itself, so the test waits
// for its file, at most a generous bound).
std::string listingOf(const fs::path& file) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!fs::exists(file) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::string onlyTheStandardOnes = "0 /dev/null\n1 /dev/null\n2 /dev/null\n";

TEST(OfficeProgramStartTest, TheOfficeProgramInheritsOnlyStandardDescriptorsOnDevNull) {
    const Folder folder;
    const HeldDescriptors held;
    ASSERT_TRUE(held.held());
    const fs::path listing = folder.path() / "descriptors.txt";
    ::setenv("DESCRIPTORS_FILE", listing.c_str(), 1);
    ::setenv("VOMAR_OFFICE_PROGRAM", standIn.c_str(), 1);
    EXPECT_EQ(rt::automation::findOfficeLauncher(), standIn);
    rt::automation::openInOfficeSuite(folder.path() / "copy.xlsx");
    EXPECT_EQ(listingOf(listing), onlyTheStandardOnes);
    ::unsetenv("VOMAR_OFFICE_PROGRAM");
}

TEST(OfficeProgramStartTest, AnEmptySettingMeansNoOfficeProgram) {
    ::setenv("VOMAR_OFFICE_PROGRAM", "", 1);
    EXPECT_TRUE(rt::automation::findOfficeLauncher().empty());
    ::setenv("VOMAR_OFFICE_PROGRAM", "no-such-office-program-here", 1);
    EXPECT_TRUE(rt::automation::findOfficeLauncher().empty());
    ::unsetenv("VOMAR_OFFICE_PROGRAM");
}

TEST(OfficeProgramStartTest, ADetachedProgramStartsInItsFolderAndAMissingOneIsTold) {
    const Folder folder;
    const HeldDescriptors held;
    const fs::path listing = folder.path() / "descriptors.txt";
    ::setenv("DESCRIPTORS_FILE", listing.c_str(), 1);
    ASSERT_TRUE(rt::startDetached(standIn, {"an argument"}, folder.path()));
    EXPECT_EQ(listingOf(listing), onlyTheStandardOnes);
    EXPECT_FALSE(rt::startDetached(folder.path() / "hh.exe", {}, folder.path()));
    EXPECT_FALSE(rt::startDetached(folder.path(), {}, folder.path()));
}

} // namespace
