/*
 * Implements the text file driver shared by the line and delimited drivers, and the cursor that
 * walks its rows. The driver holds the open state, mode, detected encoding, the data start after a
 * byte order mark, and the current row's offset. Each cursor reads through its own stream, with an
 * anchor that tells where its next read begins. Every row read, by cursor or by reget, passes
 * through the subclass's readFields and storeFields, then decode, then accept, which copies it
 * into the driver's record buffer. Writing only appends, in the file's encoding and line end.
 * Positions are decimal byte offsets.
 */
#include "runtime/data/line_file.h"

#include "runtime/core/error.h"
#include "runtime/data/field_access.h"
#include "runtime/data/local_path.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>

namespace rt::data::text {

namespace fs = std::filesystem;

namespace {

// The error code is swallowed, so a path that cannot be examined counts as no file.
bool isFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// Leaves the error for a file that could not be opened or written, from errno.
void failFromErrno(int code) {
    switch (code) {
    case ENOENT:
    case ENOTDIR:
        rt::setError(rt::error::FileNotFound);
        return;
    case EACCES:
    case EPERM:
    case EROFS:
        rt::setError(rt::error::AccessDenied);
        return;
    default:
        // Any other code is reported with its number as text and the system's message for it.
        rt::setFileSystemError(std::to_string(code), std::strerror(code));
        return;
    }
}

// A new buffer of the table's size, cleared before a row is stored into it, so fields the row does
// not fill keep their cleared values.
std::vector<std::byte> clearedRecord(const TableDeclaration& table) {
    std::vector<std::byte> record(table.recordSize);
    clearRecord(table, record.data());
    return record;
}

// ---- the sequence -------------------------------------------------------------------------

class TextCursor final : public Cursor {
public:
    // The cursor only refers to the driver, which must outlive it; its stream is opened lazily by
    // seek, on the driver's path fixed at open.
    TextCursor(TextFileDriver& driver, const CursorSpec& spec)
        : driver_(driver), filter_(spec.filter) {}

    bool startAtBeginning() override { return start(Anchor::Everything, 0); }
    // A text file has no order values: the whole file.
    bool startAtValue() override { return start(Anchor::Everything, 0); }
    // Only an all-digit position anchors at a byte offset: "120" starts at byte 120, while an
    // empty or malformed position starts from the beginning.
    bool startAtPosition(const Position& position) override {
        const auto offset = TextFileDriver::decodeOffset(position);
        return offset ? start(Anchor::Position, *offset) : start(Anchor::Everything, 0);
    }

    // Reads forward from the anchor: from dataStart for Everything and BeforeAll, from place_ for
    // Position, and from the end of the last row taken for AfterRow. Rows the filter rejects are
    // skipped, and running off the end leaves the cursor AfterAll, so further next calls fail at
    // once.
    bool next() override {
        if (!driver_.requireOpen()) {
            return false;
        }
        if (anchor_ == Anchor::AfterAll) {
            rt::setError(rt::error::RecordNotAvailable);
            return false;
        }
        std::uint64_t from = driver_.dataStart();
        if (anchor_ == Anchor::Position) {
            from = place_;
        } else if (anchor_ == Anchor::AfterRow) {
            from = nextStart_;
        }
        try {
            if (!seek(from)) {
                return false;
            }
            LineReader reader(stream_, from);
            std::vector<std::string> fields;
            for (;;) {
                // The offset where this row's line begins; it becomes the row's position.
                const std::uint64_t start = reader.offset();
                if (!driver_.readFields(reader, fields)) {
                    break;
                }
                // Lets a following next, which seeks to this row's end, keep the stream where it
                // stands.
                streamAt_ = reader.offset();
                auto record = clearedRecord(driver_.table());
                driver_.decode(fields);
                driver_.storeFields(fields, record.data());
                if (!takes(record)) {
                    continue;
                }
                take(start, reader.offset(), record);
                return true;
            }
        } catch (const std::exception& error) {
            rt::setFileSystemError("FILTER", error.what());
            return false;
        }
        // The stream has hit its end, so streamAt_ is marked invalid to make the next seek
        // reposition it.
        streamAt_ = invalid;
        anchor_ = Anchor::AfterAll;
        rt::setError(rt::error::RecordNotAvailable);
        return false;
    }

    // Finds the last matching row before the anchor by scanning from dataStart and remembering
    // each match, so each call reads the file up to the anchor. From Everything or AfterAll, the
    // scan runs to the end and yields the last matching row.
    bool previous() override {
        if (!driver_.requireOpen()) {
            return false;
        }
        if (anchor_ == Anchor::BeforeAll) {
            rt::setError(rt::error::RecordNotAvailable);
            return false;
        }
        // The last row that starts before the place (at it, for a position), read from the
        // start of the file: lines can only be told apart going forward.
        std::optional<std::uint64_t> found;
        std::uint64_t foundEnd = 0;
        std::vector<std::byte> foundRecord;
        try {
            if (!seek(driver_.dataStart())) {
                return false;
            }
            LineReader reader(stream_, driver_.dataStart());
            std::vector<std::string> fields;
            for (;;) {
                const std::uint64_t start = reader.offset();
                // Example: with rows at 0, 10 and 25 and the cursor AfterRow at 25, the scan stops
                // at 25 and takes the row at 10. With Position 10, the row starting at 10 itself
                // still counts.
                const bool beyond = (anchor_ == Anchor::Position && start > place_) ||
                                    (anchor_ == Anchor::AfterRow && start >= lastRead_);
                if (beyond || !driver_.readFields(reader, fields)) {
                    break;
                }
                auto record = clearedRecord(driver_.table());
                driver_.decode(fields);
                driver_.storeFields(fields, record.data());
                if (takes(record)) {
                    found = start;
                    foundEnd = reader.offset();
                    foundRecord = std::move(record);
                }
            }
        } catch (const std::exception& error) {
            rt::setFileSystemError("FILTER", error.what());
            return false;
        }
        // The scan left the stream somewhere past the found row, so the next seek must reposition
        // it.
        streamAt_ = invalid;
        if (!found) {
            anchor_ = Anchor::BeforeAll;
            rt::setError(rt::error::RecordNotAvailable);
            return false;
        }
        take(*found, foundEnd, foundRecord);
        return true;
    }

    // Once a row was taken, it stays the position even after running off either end. Before that
    // the position is empty, even for a cursor started at an offset.
    Position position() const override {
        return anchor_ == Anchor::AfterRow || hasRead_ ? TextFileDriver::encodeOffset(lastRead_)
                                                       : Position();
    }

private:
    // Everything means not started or started at the top; BeforeAll and AfterAll mean the cursor
    // ran off an end; Position means it was started at an offset; AfterRow means a row was taken.
    enum class Anchor { Everything, BeforeAll, AfterAll, Position, AfterRow };
    // Matches no real offset, so a streamAt_ holding it always forces a seekg.
    static constexpr std::uint64_t invalid = ~std::uint64_t{0};

    // Resets only the anchor and place; lastRead_, nextStart_ and hasRead_ from earlier reads are
    // kept.
    bool start(Anchor anchor, std::uint64_t place) {
        if (!driver_.requireOpen()) {
            return false;
        }
        anchor_ = anchor;
        place_ = place;
        rt::clearError();
        return true;
    }

    // Without a filter every row matches; otherwise the filter is evaluated on the stored record
    // in the table's layout.
    bool takes(const std::vector<std::byte>& record) const {
        return !filter_ || evaluate(*filter_, driver_.table(), record.data()).truth();
    }

    // Keeps the row's span from start to end, so next continues at end and previous stops before
    // start, and makes it the driver's current row.
    void take(std::uint64_t start, std::uint64_t end, const std::vector<std::byte>& record) {
        lastRead_ = start;
        nextStart_ = end;
        hasRead_ = true;
        anchor_ = Anchor::AfterRow;
        driver_.accept(start, record);
        rt::clearError();
    }

    // Places the stream at `offset`, opening the file when needed.
    bool seek(std::uint64_t offset) {
        if (!stream_.is_open()) {
            stream_.open(driver_.path(), std::ios::binary);
            if (!stream_.is_open()) {
                failFromErrno(errno);
                return false;
            }
            streamAt_ = invalid;
        }
        // Repositions only when the stream is not already at offset, as it is when next follows a
        // take.
        if (streamAt_ != offset) {
            stream_.clear();
            stream_.seekg(static_cast<std::streamoff>(offset));
            streamAt_ = offset;
        } else {
            stream_.clear(); // rows added since the end was reached are read as well
        }
        return true;
    }

    TextFileDriver& driver_;
    ExpressionPtr filter_;
    std::ifstream stream_;
    // The byte offset the stream is known to stand at, or invalid when unknown.
    std::uint64_t streamAt_ = invalid;
    Anchor anchor_ = Anchor::Everything;
    // The offset given to startAtPosition; it is read only while the anchor is Position.
    std::uint64_t place_ = 0;
    std::uint64_t lastRead_ = 0;
    std::uint64_t nextStart_ = 0;
    bool hasRead_ = false;
};

} // namespace

// ---- line ends ------------------------------------------------------------------------------

LineEnding lineEndingOf(const fs::path& path) {
    // A file that cannot be opened yields the defaults: CR/LF and no open last line.
    LineEnding ending;
    std::ifstream input(path, std::ios::binary);
    if (!input) {
        return ending;
    }
    char previous = '\0';
    char c = '\0';
    while (input.get(c)) {
        if (c == '\n') {
            // Only the first line end decides, so "a\r\nb\n" gives CR/LF.
            ending.end = previous == '\r' ? "\r\n" : "\n";
            break;
        }
        previous = c;
    }
    // The scan may have set end-of-file, which has to be cleared before seeking to the last byte.
    input.clear();
    input.seekg(0, std::ios::end);
    const auto size = static_cast<std::streamoff>(input.tellg());
    if (size > 0) {
        input.seekg(size - 1);
        input.get(c);
        // A file ending "abc" with no LF has an open last line, so add writes a line end first; an
        // empty file never counts as open.
        ending.lastLineOpen = c != '\n';
    }
    return ending;
}

// ---- the driver -----------------------------------------------------------------------------

TextFileDriver::TextFileDriver(DriverContext context) : Driver(std::move(context)) {}

bool TextFileDriver::requireOpen() const {
    if (!open_) {
        rt::setError(rt::error::FileNotOpen);
        return false;
    }
    return true;
}

bool TextFileDriver::mayWrite() const {
    // Only the low four bits decide: a mode of 0x21 has access 1 and may write, while 0x20 has
    // access 0 and may not.
    const int access = mode_ & 0x0f;
    if (access != 1 && access != 2) {
        rt::setError(rt::error::AccessDenied);
        return false;
    }
    return true;
}

bool TextFileDriver::unsupported(std::string_view what) const {
    rt::setFileSystemError("TEXT", std::string(what) + " is not offered by text files");
    return false;
}

bool TextFileDriver::open(int mode) {
    if (open_) {
        rt::setError(rt::error::FileAlreadyOpen);
        return false;
    }
    // path_ is fixed here, and every later read and write on this open uses it.
    path_ = localPath(name());
    if (!isFile(path_)) {
        rt::setError(rt::error::FileNotFound);
        return false;
    }
    std::ifstream probe(path_, std::ios::binary);
    if (!probe) {
        failFromErrno(errno);
        return false;
    }
    // The whole file is read once, only to detect its encoding and byte order mark; the content is
    // not kept.
    const std::string content{std::istreambuf_iterator<char>(probe), {}};
    encoding_ = rt::textFileEncoding(content);
    // Every read starts at dataStart_: the mark's length when the file begins with it, else 0.
    dataStart_ = content.starts_with(rt::utf8ByteOrderMark) ? rt::utf8ByteOrderMark.size() : 0;
    open_ = true;
    mode_ = mode;
    current_.reset();
    rt::clearError();
    return true;
}

// Closing never fails and keeps nothing open; cursors still alive fail their next calls through
// requireOpen.
bool TextFileDriver::close() {
    open_ = false;
    current_.reset();
    rt::clearError();
    return true;
}

// Needs no open driver, truncates an existing file, and leaves path_ and the open state unchanged.
bool TextFileDriver::create() {
    const fs::path target = localPath(name());
    std::ofstream output(target, std::ios::binary | std::ios::trunc);
    if (!output) {
        failFromErrno(errno);
        return false;
    }
    rt::clearError();
    return true;
}

bool TextFileDriver::empty() {
    if (!requireOpen() || !mayWrite()) {
        return false;
    }
    std::ofstream output(path_, std::ios::binary | std::ios::trunc);
    if (!output) {
        failFromErrno(errno);
        return false;
    }
    current_.reset();
    // The truncated file has no byte order mark, so data starts at 0; encoding_ keeps its value
    // from open, so later adds keep that encoding.
    dataStart_ = 0;
    rt::clearError();
    return true;
}

std::unique_ptr<Cursor> TextFileDriver::cursor(const CursorSpec& spec) {
    if (!requireOpen()) {
        return nullptr;
    }
    return std::make_unique<TextCursor>(*this, spec);
}

bool TextFileDriver::get(const KeyDeclaration&) {
    return unsupported("a keyed read");
}

// Reads the one row at the decoded offset with a stream of its own, independent of any cursor; a
// malformed position, or one where no row can be read, gives RecordNotFound.
bool TextFileDriver::reget(const Position& position) {
    if (!requireOpen()) {
        return false;
    }
    const auto offset = decodeOffset(position);
    std::ifstream input(path_, std::ios::binary);
    if (!input) {
        failFromErrno(errno);
        return false;
    }
    input.seekg(static_cast<std::streamoff>(offset.value_or(0)));
    LineReader reader(input, offset.value_or(0));
    std::vector<std::string> fields;
    if (!offset || !input || !readFields(reader, fields)) {
        rt::setError(rt::error::RecordNotFound);
        return false;
    }
    auto record = clearedRecord(table());
    decode(fields);
    storeFields(fields, record.data());
    accept(*offset, record);
    rt::clearError();
    return true;
}

// Only files detected as UTF-8 are converted; Windows-1250 texts pass through as they are.
void TextFileDriver::decode(std::vector<std::string>& fields) const {
    if (encoding_ == rt::TextFileEncoding::Utf8) {
        for (std::string& field : fields) {
            field = rt::utf8ToCp1250(field);
        }
    }
}

// After this, callers see the row through record() and position() reports offset.
void TextFileDriver::accept(std::uint64_t offset, const std::vector<std::byte>& record) {
    copyRecord(table(), record.data(), this->record());
    current_ = offset;
}

bool TextFileDriver::add() {
    if (!requireOpen() || !mayWrite()) {
        return false;
    }
    // Taken before the append stream opens, from the file as it stands now.
    const LineEnding ending = lineEndingOf(path_);
    std::ofstream output(path_, std::ios::binary | std::ios::app);
    if (!output) {
        failFromErrno(errno);
        return false;
    }
    // Closes an open last line, so the new row starts on a line of its own.
    if (ending.lastLineOpen) {
        output << ending.end;
    }
    // The write position after any closing line end becomes the new row's position.
    const auto offset = static_cast<std::uint64_t>(output.tellp());
    const std::string line = formatLine(record());
    // The line is converted back to UTF-8 only when the file was detected as UTF-8.
    output << (encoding_ == rt::TextFileEncoding::Utf8 ? rt::cp1250ToUtf8(line) : line)
           << ending.end;
    output.flush();
    if (!output) {
        failFromErrno(errno);
        return false;
    }
    // The added row becomes the current one; existing cursors keep their anchors.
    current_ = offset;
    rt::clearError();
    return true;
}

bool TextFileDriver::put() {
    return unsupported("Changing a row");
}
bool TextFileDriver::erase() {
    return unsupported("Deleting a row");
}

// Counts every row from dataStart_ to the end with the subclass's readFields, in a fresh stream,
// so the cost grows with the file; no filter applies.
std::optional<std::int64_t> TextFileDriver::records() {
    if (!requireOpen()) {
        return std::nullopt;
    }
    std::ifstream input(path_, std::ios::binary);
    if (!input) {
        failFromErrno(errno);
        return std::nullopt;
    }
    input.seekg(static_cast<std::streamoff>(dataStart_));
    LineReader reader(input, dataStart_);
    std::vector<std::string> fields;
    std::int64_t count = 0;
    while (readFields(reader, fields)) {
        ++count;
    }
    rt::clearError();
    return count;
}

Position TextFileDriver::position() const {
    return current_ ? encodeOffset(*current_) : Position();
}

// begin is refused, while commit and rollback succeed doing nothing, since add writes and flushes
// each row at once.
bool TextFileDriver::begin(std::chrono::milliseconds) {
    return unsupported("A transaction");
}

bool TextFileDriver::commit() {
    rt::clearError();
    return true;
}

bool TextFileDriver::rollback() {
    rt::clearError();
    return true;
}

// The position is the offset in decimal, so 1234 becomes "1234".
Position TextFileDriver::encodeOffset(std::uint64_t offset) {
    return std::to_string(offset);
}

// Accepts only a non-empty run of ASCII digits: "1234" gives 1234, while "" or "12a" give no
// offset.
std::optional<std::uint64_t> TextFileDriver::decodeOffset(const Position& position) {
    if (position.empty()) {
        return std::nullopt;
    }
    std::uint64_t offset = 0;
    for (const char c : position) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        offset = offset * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return offset;
}

} // namespace rt::data::text
