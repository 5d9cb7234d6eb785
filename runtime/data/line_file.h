#pragma once

// What the two text drivers share (delimited_driver.h and line_driver.h): a text file in the
// current folder (or the folder its name gives), read from the start line by line, appended
// to, created and emptied. A row's position is the byte offset at which its line begins.
//
// A file written in UTF-8 (see rt::textFileEncoding: a byte order mark, or well-formed UTF-8
// with letters beyond ASCII) is read as UTF-8, its texts converted to Windows-1250 and its byte
// order mark passed over, and the lines added to it are written in UTF-8 as well.
//
// Lines end with CR/LF or LF when read. A line added to a file ends the way the file's first
// line ends (CR/LF for a new or empty file); when the file's last line has no line end, one
// is written first. Texts pass as they are (Windows-1250); STRING fields are written without
// trailing blanks.
//
// Errors: open of a missing file 2; writing through an open for reading only 5; put, erase,
// keyed reads and transactions are not offered by text files and fail with 90. Text files
// are shared freely: the sharing part of the open mode is not enforced.

#include "runtime/core/cp1250.h"
#include "runtime/data/delimited_format.h"
#include "runtime/data/driver.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rt::data::text {

class TextFileDriver : public Driver {
public:
    explicit TextFileDriver(DriverContext context);

    bool open(int mode) override;
    bool close() override;
    bool create() override;
    bool empty() override;

    std::unique_ptr<Cursor> cursor(const CursorSpec& spec) override;
    bool get(const KeyDeclaration& key) override;
    bool reget(const Position& position) override;

    bool add() override;
    bool put() override;
    bool erase() override;

    std::optional<std::int64_t> records() override;
    Position position() const override;

    bool begin(std::chrono::milliseconds lockTimeout) override;
    bool commit() override;
    bool rollback() override;

    // ---- for the cursor ----
    bool isOpen() const noexcept { return open_; }
    bool requireOpen() const;
    const std::filesystem::path& path() const noexcept { return path_; }
    // Reads the next row's fields; false at the end of the data.
    virtual bool readFields(LineReader& reader, std::vector<std::string>& fields) const = 0;
    // Fills a cleared record from the fields of a row.
    virtual void storeFields(const std::vector<std::string>& fields, std::byte* record) const = 0;
    // The line (without its line end) for the record buffer.
    virtual std::string formatLine(const std::byte* record) const = 0;
    // Where the first line begins (after a byte order mark).
    std::uint64_t dataStart() const noexcept { return dataStart_; }
    // The fields of a row as Windows-1250 texts.
    void decode(std::vector<std::string>& fields) const;
    // Makes the row at `offset` the current one and copies its record into the buffer.
    void accept(std::uint64_t offset, const std::vector<std::byte>& record);
    static Position encodeOffset(std::uint64_t offset);
    static std::optional<std::uint64_t> decodeOffset(const Position& position);

private:
    bool unsupported(std::string_view what) const;
    bool mayWrite() const;

    std::filesystem::path path_;
    bool open_ = false;
    int mode_ = openReadWriteShared;
    std::optional<std::uint64_t> current_;
    rt::TextFileEncoding encoding_ = rt::TextFileEncoding::Cp1250;
    std::uint64_t dataStart_ = 0;
};

// The line end with which lines are added to the file at `path` (its first line's, else
// CR/LF), and whether its last line lacks one.
struct LineEnding {
    std::string end = "\r\n";
    bool lastLineOpen = false;
};
LineEnding lineEndingOf(const std::filesystem::path& path);

} // namespace rt::data::text
