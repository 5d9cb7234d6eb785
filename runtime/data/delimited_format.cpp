/*
 * Reads and writes the text of line and delimited files byte by byte through the stream's buffer.
 * LineReader adds each byte it takes to offset_, so after a read the offset is where the next line
 * begins. atEndMark looks ahead by seeking and seeks back, so the stream must be seekable.
 * readRecord runs the field scan and hands quoted text to readQuoted; formatRecord does the
 * reverse, quoting and doubling only where a reader would misread.
 */
#include "runtime/data/delimited_format.h"

#include <charconv>
#include <streambuf>

namespace rt::data::text {

namespace {

constexpr char quote = '"';
constexpr int endMark = 0x1A; // Ctrl+Z

} // namespace

char separatorFromOptions(std::string_view options) {
    constexpr std::string_view option = "/COMMA=";
    // The option is found anywhere in the string, with its letters compared in upper case, so
    // "/comma=124" also gives '|'.
    for (std::size_t at = 0; at + option.size() <= options.size(); ++at) {
        bool matches = true;
        for (std::size_t i = 0; i < option.size() && matches; ++i) {
            char c = options[at + i];
            if (c >= 'a' && c <= 'z') {
                c = static_cast<char>(c - 'a' + 'A');
            }
            matches = c == option[i];
        }
        if (!matches) {
            continue;
        }
        const char* first = options.data() + at + option.size();
        const char* last = options.data() + options.size();
        unsigned code = 0;
        const auto [end, error] = std::from_chars(first, last, code);
        // A value that does not parse, is 0 or is 256 or more is skipped and the search goes on;
        // when none is valid, the comma stays.
        if (error == std::errc() && end != first && code > 0 && code < 256) {
            return static_cast<char>(static_cast<unsigned char>(code));
        }
    }
    return ',';
}

int LineReader::peek() {
    return input_.rdbuf()->sgetc();
}

int LineReader::take() {
    const int c = input_.rdbuf()->sbumpc();
    if (c != std::char_traits<char>::eof()) {
        ++offset_;
    }
    return c;
}

bool LineReader::atEndMark() {
    // Ctrl+Z followed by nothing, or by a line end and nothing.
    if (peek() != endMark) {
        return false;
    }
    auto* buffer = input_.rdbuf();
    // The lookahead goes straight to the buffer rather than through take(), so offset_ is not
    // moved and the read position is put back.
    const auto start = buffer->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    buffer->sbumpc();
    int c = buffer->sbumpc();
    if (c == '\r') {
        c = buffer->sbumpc();
    }
    if (c == '\n') {
        c = buffer->sbumpc();
    }
    // The mark counts only when Ctrl+Z is followed by an optional CR, an optional LF, and the end
    // of the data. Otherwise the byte is read as ordinary data.
    const bool mark = c == std::char_traits<char>::eof();
    buffer->pubseekpos(start, std::ios_base::in);
    return mark;
}

void LineReader::skipLineEnd(int c) {
    // `c` has been taken; a CR takes its LF with it.
    if (c == '\r' && peek() == '\n') {
        take();
    }
}

bool LineReader::readLine(std::string& line) {
    line.clear();
    if (peek() == std::char_traits<char>::eof() || atEndMark()) {
        return false;
    }
    // A lone CR stays in the line; only LF or CR LF ends it. A last line without a line end still
    // returns true.
    for (int c = take(); c != std::char_traits<char>::eof(); c = take()) {
        if (c == '\n') {
            return true;
        }
        if (c == '\r' && peek() == '\n') {
            take();
            return true;
        }
        line += static_cast<char>(c);
    }
    return true;
}

bool LineReader::readQuoted(std::string& field) {
    const int eof = std::char_traits<char>::eof();
    for (;;) {
        const int c = take();
        if (c == eof) {
            return false;
        }
        if (c != quote) {
            field += static_cast<char>(c);
        } else if (peek() == quote) {
            take();
            field += quote;
        } else {
            return true;
        }
    }
}

bool LineReader::readRecord(std::vector<std::string>& fields, char separator) {
    fields.clear();
    unclosedQuote_ = false;
    if (peek() == std::char_traits<char>::eof() || atEndMark()) {
        return false;
    }
    const int eof = std::char_traits<char>::eof();
    std::string field;
    bool fieldStart = true;
    for (;;) {
        const int c = take();
        if (c == eof) {
            break;
        }
        // A line end ends the record only outside quotes, because quoted text is consumed whole by
        // readQuoted.
        if (c == '\n' || (c == '\r' && peek() == '\n')) {
            skipLineEnd(c);
            break;
        }
        // The separator is tested before the quote, so a separator byte never opens a quoted
        // field.
        if (static_cast<char>(c) == separator) {
            fields.push_back(std::move(field));
            field.clear();
            fieldStart = true;
            continue;
        }
        // For `  "a,b"x` the field is "a,bx": the blanks are dropped, the quoted text is kept, and
        // the text after the closing quote is appended. A later quote is plain text.
        if (c == quote && fieldStart) {
            field.clear(); // blanks before the opening quote are no part of the field
            fieldStart = false;
            if (!readQuoted(field)) {
                unclosedQuote_ = true; // an unclosed quote ends with the data
                break;
            }
            continue;
        }
        // Blanks leave the start of a field open for a quote; text after a closing quote
        // belongs to the same field.
        if (c != ' ') {
            fieldStart = false;
        }
        field += static_cast<char>(c);
    }
    // The last field is always pushed, so "a,b" gives two fields and an empty line gives one.
    fields.push_back(std::move(field));
    return true;
}

std::string formatRecord(std::span<const std::string_view> fields, char separator) {
    std::string line;
    bool first = true;
    for (const std::string_view field : fields) {
        if (!first) {
            line += separator;
        }
        first = false;
        // With ',' the field `say "hi"` is written as `"say ""hi"""`; a field with none of these
        // bytes is written as it stands.
        const bool needsQuotes = field.find_first_of(std::string{separator, quote, '\r', '\n'}) !=
                                 std::string_view::npos;
        if (!needsQuotes) {
            line += field;
            continue;
        }
        line += quote;
        for (const char c : field) {
            if (c == quote) {
                line += quote;
            }
            line += c;
        }
        line += quote;
    }
    return line;
}

} // namespace rt::data::text
