/*
 * Reads and rewrites settings files made of sections and key=value lines. Every public function
 * starts from readLines, which loads the whole file, turns a file that begins with a UTF-8
 * byte-order mark into code page 1250 text, notes whether CRLF line ends occur, and splits the
 * text into lines without their ends. Lookups match section and key names without regard to case.
 * writeIniValues edits the lines in memory, writes them back with the same line end and encoding
 * into a temporary file, and renames that file over the original only after it has been written
 * and synced.
 */
#include "services/ini_file.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace shell {

namespace {

struct IniLine {
    std::string text; // without its line end
};

constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";

// A settings file as read: its lines, or why it could not be read.
struct IniText {
    // False only when the open failed with ENOENT; any other failure sets it together with the
    // system's reason in `unreadable`.
    bool exists = false;
    std::string unreadable; // the system's reason when the file is there but cannot be read
    bool crlf = true;
    bool utf8 = false; // began with a byte-order mark
    std::vector<IniLine> lines;
};

// The whole file, or the error of the open or read that failed (ENOENT: no file).
int readWholeFile(const std::string& path, std::string& contents) {
    // O_CLOEXEC keeps the descriptor out of any process started by this one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    char buffer[8192];
    int error = 0;
    for (;;) {
        const auto count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            // A read interrupted by a signal is repeated instead of being reported as an error.
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            break;
        }
        if (count == 0) {
            break;
        }
        contents.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return error;
}

IniText readLines(const std::string& path) {
    IniText file;
    std::string contents;
    if (const int error = readWholeFile(path, contents); error != 0) {
        // Only a missing file counts as absent. A permission or other error is kept as text, which
        // iniFileProblem reports and which makes writeIniValues refuse to write.
        if (error != ENOENT) {
            file.exists = true;
            file.unreadable = std::generic_category().message(error);
        }
        return file;
    }
    file.exists = true;
    if (contents.starts_with(utf8Mark)) {
        file.utf8 = true;
        // From here on the text is handled as code page 1250; writeIniValues converts it back when
        // it saves.
        contents = rt::utf8ToCp1250(std::string_view(contents).substr(utf8Mark.size()));
    }
    // An empty or missing file is written with CRLF. Otherwise one CRLF anywhere is enough, so a
    // file that mixes both kinds of line end is rewritten entirely with CRLF.
    file.crlf = contents.empty() || contents.find("\r\n") != std::string::npos;
    std::size_t start = 0;
    while (start < contents.size()) {
        // Example: "a\n\n" yields the lines "a" and "". A final line end does not add an empty
        // last line, because the loop stops once start reaches the size.
        std::size_t end = contents.find('\n', start);
        if (end == std::string::npos) {
            end = contents.size();
        }
        std::string line = contents.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        file.lines.push_back({std::move(line)});
        start = end + 1;
    }
    return file;
}

// "[NAME]" -> NAME; no value for a line that is no section header.
bool sectionName(std::string_view line, std::string_view& name) {
    // Trimming first lets indented headers count, and "[ Main ]" gives "Main". "[]" passes the
    // size check and gives an empty name.
    const std::string_view text = rt::trim(line);
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') {
        return false;
    }
    name = rt::trim(text.substr(1, text.size() - 2));
    return true;
}

// "key=value" -> key and value; false for comments and lines without "=".
bool keyValue(std::string_view line, std::string_view& key, std::string_view& value) {
    const std::string_view text = rt::trim(line);
    // Only ';' starts a comment. Any other line that contains '=' is read as a key.
    if (text.empty() || text.front() == ';') {
        return false;
    }
    // The split is at the first '=', so "a=b=c" gives the key "a" and the value "b=c".
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        return false;
    }
    key = rt::trim(text.substr(0, equals));
    value = rt::trim(text.substr(equals + 1));
    return true;
}

// Line breaks become spaces, so a value such as "x\ny" is written as "x y" and cannot add lines of
// its own.
std::string singleLine(std::string_view value) {
    std::string text(value);
    for (char& c : text) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return text;
}

bool replaceFile(const std::string& path, const std::string& contents) {
    std::string temporary = path + ".XXXXXX";
    // The temporary file is created beside the target, so the rename below stays within one
    // folder.
    const int fd = ::mkstemp(temporary.data()); // mode 0600
    if (fd < 0) {
        return false;
    }
    std::size_t written = 0;
    bool ok = true;
    while (written < contents.size()) {
        const auto count = ::write(fd, contents.data() + written, contents.size() - written);
        // Any failed or zero-length write gives up the replacement.
        if (count <= 0) {
            ok = false;
            break;
        }
        written += static_cast<std::size_t>(count);
    }
    // fsync puts the data on disk before the rename makes it the settings file.
    ok = ok && ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && ::fsync(fd) == 0;
    // close is called even after a failure, so the descriptor is always released.
    ok = (::close(fd) == 0) && ok;
    // On any failure the temporary file is deleted and the original file is left as it was.
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

// Returns empty for a missing file, or when every line is blank, a header, a key=value line or a
// comment. Otherwise the text names the first bad line, counted from 1: a third line "foo" gives
// "redak 3 …".
std::string iniFileProblem(const std::string& path) {
    const IniText file = readLines(path);
    if (!file.unreadable.empty()) {
        return rt::utf8ToCp1250("ne može se pročitati (") + file.unreadable + ")";
    }
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        const std::string_view text = rt::trim(file.lines[i].text);
        std::string_view name;
        std::string_view key;
        std::string_view value;
        if (text.empty() || sectionName(text, name) || keyValue(text, key, value) ||
            text.front() == ';') {
            continue;
        }
        return rt::utf8ToCp1250("redak ") + rt::numberText(static_cast<long long>(i + 1)) +
               rt::utf8ToCp1250(" nije ni odjeljak ni ključ=vrijednost");
    }
    return {};
}

// Empty both for a missing file and for a readable one.
std::string iniFileReadError(const std::string& path) {
    return readLines(path).unreadable;
}

// An empty result covers a missing key, an empty value, and a missing or unreadable file alike.
// The first match wins.
std::string readIniValue(const std::string& path, std::string_view section, std::string_view key) {
    bool inSection = false;
    for (const IniLine& line : readLines(path).lines) {
        std::string_view name;
        if (sectionName(line.text, name)) {
            // Every header resets the flag, so all sections of the same name are searched.
            inSection = rt::equalsNoCase(name, section);
            continue;
        }
        std::string_view lineKey;
        std::string_view value;
        if (inSection && keyValue(line.text, lineKey, value) && rt::equalsNoCase(lineKey, key)) {
            return std::string(value);
        }
    }
    return {};
}

bool writeIniValues(const std::string& path, std::string_view section, const IniEntries& entries) {
    // A missing file starts with no lines and ends up holding just the new section.
    IniText file = readLines(path);
    if (!file.unreadable.empty()) {
        return false;
    }
    std::vector<IniLine>& lines = file.lines;
    // Entries already replaced in place are marked here so that they are not appended again.
    std::vector<bool> written(entries.size(), false);

    // Replace the keys that the section has; remember where the section ends.
    bool inSection = false;
    // Set at the header that closes a matching section. With [A] at 0, x=1 at 1 and [B] at 2, the
    // end of A is 2.
    std::size_t sectionEnd = lines.size();
    bool sectionFound = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view name;
        if (sectionName(lines[i].text, name)) {
            if (inSection) {
                sectionEnd = i;
            }
            inSection = rt::equalsNoCase(name, section);
            sectionFound = sectionFound || inSection;
            continue;
        }
        std::string_view keyView;
        std::string_view value;
        if (!inSection || !keyValue(lines[i].text, keyView, value)) {
            continue;
        }
        // A copy: the line that the view points into is replaced below.
        const std::string key(keyView);
        for (std::size_t e = 0; e < entries.size(); ++e) {
            // Every line with a matching key is rewritten, duplicates included. The key is spelled
            // as in the entry, not as in the file.
            if (rt::equalsNoCase(key, entries[e].first)) {
                lines[i].text = entries[e].first + "=" + singleLine(entries[e].second);
                written[e] = true;
            }
        }
    }
    // The section runs to the end of the file.
    if (inSection) {
        sectionEnd = lines.size();
    }
    // Given [A], a=1, a blank line and [B], the end found at 3 moves back to 2, so new keys follow
    // a=1 and the blank line stays before [B].
    if (!sectionFound) {
        // A blank line separates the new section from earlier content, unless the file is empty or
        // already ends with a blank line.
        if (!lines.empty() && !rt::trim(lines.back().text).empty()) {
            lines.push_back({""});
        }
        lines.push_back({"[" + std::string(section) + "]"});
        sectionEnd = lines.size();
    } else {
        // New keys go after the section's last non-blank line.
        while (sectionEnd > 0 && rt::trim(lines[sectionEnd - 1].text).empty()) {
            --sectionEnd;
        }
    }
    std::vector<IniLine> added;
    for (std::size_t e = 0; e < entries.size(); ++e) {
        if (!written[e]) {
            // Keys that were not found are added in the order of `entries`.
            added.push_back({entries[e].first + "=" + singleLine(entries[e].second)});
        }
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd), added.begin(),
                 added.end());

    std::string contents;
    // Each line, the last included, gets a line end.
    const char* end = file.crlf ? "\r\n" : "\n";
    for (const IniLine& line : lines) {
        contents += line.text;
        contents += end;
    }
    if (file.utf8) {
        // Only files that had the mark get it back, together with UTF-8 text.
        contents = std::string(utf8Mark) + rt::cp1250ToUtf8(contents);
    }
    return replaceFile(path, contents);
}

} // namespace shell
