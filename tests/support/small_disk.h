#pragma once

// A small disk of its own (a tmpfs of 512 KiB) for a test that writes onto a full or a read-only
// disk.

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/mount.h>

namespace testsupport {

// A small disk of its own (tmpfs) mounted on a folder for as long as it lives (the folder is
// removed afterwards when it is empty); not mounted
// where the test may not mount (then the test is skipped).
class SmallDisk {
public:
    explicit SmallDisk(std::filesystem::path folder) : folder_(std::move(folder)) {
        std::filesystem::create_directories(folder_);
        mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=512k,mode=0700") == 0;
    }
    ~SmallDisk() {
        if (mounted_) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        }
        std::error_code ignored;
        std::filesystem::remove(folder_, ignored); // the mount point, when it is left empty
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::filesystem::path& folder() const { return folder_; }

    // Writes a file until the disk holds no more.
    void fill() const {
        std::ofstream filler(folder_ / "punjenje", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
            filler.flush();
        }
    }
    bool makeReadOnly() const {
        return ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                       "size=512k,mode=0700") == 0;
    }

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
};

} // namespace testsupport
