#pragma once

// Small RAII wrappers over libzip for the office file formats: reading entries of an
// archive as texts, and writing a new archive from texts.

#include <filesystem>
#include <list>
#include <optional>
#include <string>
#include <string_view>

struct zip;

namespace rt::automation {

class ZipReader {
public:
    // Throws AutomationError when the file is no zip archive.
    explicit ZipReader(const std::filesystem::path& file);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // The entry's bytes, or nothing when the archive has no such entry.
    std::optional<std::string> read(std::string_view entry) const;

private:
    struct zip* archive_ = nullptr;
};

class ZipWriter {
public:
    // Starts a new archive that replaces the file when it is closed.
    explicit ZipWriter(const std::filesystem::path& file);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    void add(std::string_view entry, std::string content);
    // Writes the archive; throws AutomationError when it cannot.
    void close();

private:
    struct zip* archive_ = nullptr;
    std::list<std::string> contents_; // libzip reads them when the archive is closed
    std::filesystem::path file_;
};

} // namespace rt::automation
