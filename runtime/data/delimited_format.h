#pragma once

// Reading and writing the lines of text files: lines end with CR/LF or LF; a delimited line
// is split into fields at a separator character, and a field that begins with a double
// quote, after blanks or none, runs to its closing quote (a doubled quote inside stands for
// one quote) and may hold separators and line ends; the blanks before its quote are dropped. Texts
// are bytes (Windows-1250) and pass unchanged.

#include <cstdint>
#include <istream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt::data::text {

// The separator of a delimited file from its driver options: "/COMMA=124" gives '|'; without
// that option the separator is a comma.
char separatorFromOptions(std::string_view options);

// Reads lines and delimited records one after the other from a stream opened in binary mode.
// A Ctrl+Z byte alone on the last line (the old end-of-file mark) ends the data.
class LineReader {
public:
    // `offset` is the offset in the file at which the stream stands.
    explicit LineReader(std::istream& input, std::uint64_t offset = 0)
        : input_(input), offset_(offset) {}

    // The next line without its line end. False at the end of the data.
    bool readLine(std::string& line);

    // The fields of the next record. A record is one line unless a quoted field spans line
    // ends. A line of n separators has n + 1 fields; an empty line has one empty field.
    // False at the end of the data.
    bool readRecord(std::vector<std::string>& fields, char separator);

    // Whether the last record read ended inside a quoted field: its quote was never closed and
    // the field ran to the end of the data.
    bool unclosedQuote() const noexcept { return unclosedQuote_; }

    // Bytes consumed so far: the offset at which the next line begins.
    std::uint64_t offset() const noexcept { return offset_; }

private:
    // Reads a quoted field's text after its opening quote, through its closing quote (a quote
    // doubled inside is one); false when the data ends first.
    bool readQuoted(std::string& field);
    int peek();
    int take();
    bool atEndMark();
    void skipLineEnd(int c);

    std::istream& input_;
    std::uint64_t offset_ = 0;
    bool unclosedQuote_ = false;
};

// One record as a line without its line end. A field is quoted only when it holds the
// separator, a double quote, a CR or an LF.
std::string formatRecord(std::span<const std::string_view> fields, char separator);

} // namespace rt::data::text
