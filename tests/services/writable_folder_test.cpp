// A folder that cannot be written, as the program meets it at start: a read-only disk, a full
// disk and a folder of another user, each made for real. The tests run as root, for whom
// permissions do not stop a write: every case runs in a child process of its own, in a mount
// namespace of its own (a read-only or a full tmpfs), as the user nobody where permissions
// are the case. Without the right to make mounts the cases are skipped.

#include "runtime/core/cp1250.h"
#include "services/messages/writable_folder.h"

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs `prepare` (which makes the folder what the case needs) and then the probe in a child
// process of its own; the error number the probe found, 0 when it wrote, -1 when the case
// could not be prepared.
int probeInChild(const fs::path& folder, const std::function<bool()>& prepare) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return -1;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        int answer = -1;
        if (::unshare(CLONE_NEWNS) == 0 &&
            ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 && prepare()) {
            answer = services::folderWriteError(folder).value_or(0);
        }
        [[maybe_unused]] const auto written = ::write(pipeEnds[1], &answer, sizeof answer);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    int answer = -1;
    if (::read(pipeEnds[0], &answer, sizeof answer) != sizeof answer) {
        answer = -1;
    }
    ::close(pipeEnds[0]);
    ::waitpid(child, nullptr, 0);
    return answer;
}

bool mountTmpfs(const fs::path& folder, unsigned long flags, const char* options) {
    return ::mount("tmpfs", folder.c_str(), "tmpfs", flags, options) == 0;
}

// Fills the folder until its disk takes no more.
bool fill(const fs::path& folder) {
    const int fd = ::open((folder / "velika").c_str(), O_WRONLY | O_CREAT, 0600);
    const std::vector<char> block(4096, 'x');
    while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
    }
    return fd >= 0 && ::close(fd) == 0;
}

struct Case {
    const char* what;
    std::function<bool(const fs::path&)> prepare;
    int error;          // what the probe finds
    const char* reason; // how the message says it
    const char* advice; // and what to do
};

TEST(WritableFolder, AFolderThatCannotBeWrittenIsNamedWithTheReasonAndWhatToDo) {
    const Case cases[] = {
        {"read-only disk", [](const fs::path& f) { return mountTmpfs(f, MS_RDONLY, "size=1m"); },
         EROFS, "nalazi se na disku koji je samo za čitanje", "na disku u koji se može pisati"},
        {"full disk", [](const fs::path& f) { return mountTmpfs(f, 0, "size=64k") && fill(f); },
         ENOSPC, "disk je pun", "Oslobodite prostor na disku"},
        {"another user's folder",
         [](const fs::path& f) {
             // Root's folder of mode 0755, tried by the user nobody.
             return mountTmpfs(f, 0, "size=1m,mode=0755") && ::setgid(65534) == 0 &&
                    ::setuid(65534) == 0;
         },
         EACCES, "nemate dopuštenje za pisanje u nju", "u mapi u koju smijete pisati"},
        {"writable folder", [](const fs::path& f) { return mountTmpfs(f, 0, "size=1m"); }, 0, "",
         ""},
    };
    char pattern[] = "/tmp/vomar-mapa-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int error = probeInChild(folder, [&] { return c.prepare(folder); });
        if (error == -1) {
            fs::remove(folder);
            GTEST_SKIP() << "no mount namespace of our own here (not root?)";
        }
        EXPECT_EQ(error, c.error);
        if (c.error == 0) {
            continue;
        }
        const std::string text = rt::cp1250ToUtf8(services::unwritableFolderText(folder, error));
        EXPECT_TRUE(text.starts_with("Program ne može pisati u mapu|" + folder.string() + "|(" +
                                     c.reason + ", " + std::to_string(c.error) + ")."))
            << text;
        EXPECT_NE(text.find(c.advice), std::string::npos) << text;
    }
    // The probe leaves nothing behind in a folder it could write.
    EXPECT_FALSE(services::folderWriteError(folder).has_value());
    EXPECT_TRUE(fs::is_empty(folder));
    fs::remove(folder);
}

} // namespace
