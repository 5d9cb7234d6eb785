#include "services/desktop/ini_file.h"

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

// One line of a settings file. A line the program does not change is written back from `raw`
// and `end` exactly as it was read, whatever its encoding; `text` is its reading in cp1250.
struct IniLine {
    std::string text;     // without its line end, in cp1250
    std::string raw;      // the bytes of the file, without the line end
    std::string end;      // "\r\n", "\n" or empty (the last line of a file without a final end)
    bool changed = false; // written from `text`
};

IniLine newLine(std::string text) {
    return IniLine{.text = std::move(text), .raw = {}, .end = {}, .changed = true};
}

constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";

// A settings file as read: its lines, or why it could not be read.
struct IniText {
    bool exists = false;
    std::string unreadable; // the system's reason when the file is there but cannot be read
    bool crlf = true;
    bool utf8 = false; // began with a byte-order mark
    std::vector<IniLine> lines;
};

// The whole file, or the error of the open or read that failed (ENOENT: no file).
int readWholeFile(const std::string& path, std::string& contents) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    char buffer[8192];
    int error = 0;
    for (;;) {
        const auto count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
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
        if (error != ENOENT) {
            file.exists = true;
            file.unreadable = std::generic_category().message(error);
        }
        return file;
    }
    file.exists = true;
    std::size_t start = 0;
    if (contents.starts_with(utf8Mark)) {
        file.utf8 = true;
        start = utf8Mark.size();
    }
    file.crlf = start == contents.size() || contents.find("\r\n") != std::string::npos;
    while (start < contents.size()) {
        const std::size_t newline = contents.find('\n', start);
        IniLine line;
        if (newline == std::string::npos) {
            line.raw = contents.substr(start);
            start = contents.size();
        } else {
            line.raw = contents.substr(start, newline - start);
            line.end = "\n";
            start = newline + 1;
        }
        if (!line.end.empty() && !line.raw.empty() && line.raw.back() == '\r') {
            line.raw.pop_back();
            line.end = "\r\n";
        }
        line.text = file.utf8 ? rt::utf8ToCp1250(line.raw) : line.raw;
        file.lines.push_back(std::move(line));
    }
    return file;
}

// "[NAME]" -> NAME; no value for a line that is no section header.
bool sectionName(std::string_view line, std::string_view& name) {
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
    if (text.empty() || text.front() == ';') {
        return false;
    }
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        return false;
    }
    key = rt::trim(text.substr(0, equals));
    value = rt::trim(text.substr(equals + 1));
    return true;
}

std::string singleLine(std::string_view value) {
    std::string text(value);
    for (char& c : text) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return text;
}

// Where the section of a settings file ends: the line after its last line, and whether the
// file has the section at all.
struct SectionEnd {
    bool found = false;
    std::size_t line = 0;
};

// The entries whose key the line holds: the line takes their values, and they are noted as
// written.
void replaceKey(IniLine& line, std::string_view key, const IniEntries& entries,
                std::vector<bool>& written) {
    for (std::size_t e = 0; e < entries.size(); ++e) {
        if (rt::equalsNoCase(key, entries[e].first)) {
            line.text = entries[e].first + "=" + singleLine(entries[e].second);
            line.changed = true;
            written[e] = true;
        }
    }
}

// Replaces the keys that the section has; where the section ends.
SectionEnd replaceKeys(std::vector<IniLine>& lines, std::string_view section,
                       const IniEntries& entries, std::vector<bool>& written) {
    SectionEnd end{.found = false, .line = lines.size()};
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view name;
        if (sectionName(lines[i].text, name)) {
            if (inSection) {
                end.line = i;
            }
            inSection = rt::equalsNoCase(name, section);
            end.found = end.found || inSection;
            continue;
        }
        std::string_view key;
        std::string_view value;
        if (inSection && keyValue(lines[i].text, key, value)) {
            // A copy: the line that the view points into is replaced.
            replaceKey(lines[i], std::string(key), entries, written);
        }
    }
    if (inSection) {
        end.line = lines.size();
    }
    return end;
}

// Where the keys the section lacks go: after the section's last non-blank line, or under the
// section's header, which a file without the section gets at its end.
std::size_t placeForNewKeys(std::vector<IniLine>& lines, std::string_view section, SectionEnd end) {
    if (end.found) {
        std::size_t at = end.line;
        while (at > 0 && rt::trim(lines[at - 1].text).empty()) {
            --at;
        }
        return at;
    }
    if (!lines.empty() && !rt::trim(lines.back().text).empty()) {
        lines.push_back(newLine(""));
    }
    lines.push_back(newLine("[" + std::string(section) + "]"));
    return lines.size();
}

// The file's new contents. Every line ends as it did; a line that had no end (the last of the
// file) gets one when lines follow it or it changed, as do the new lines.
std::string contentsOf(const IniText& file) {
    const std::string_view end = file.crlf ? "\r\n" : "\n";
    std::string contents = file.utf8 ? std::string(utf8Mark) : std::string();
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        const IniLine& line = file.lines[i];
        if (line.changed) {
            contents += file.utf8 ? rt::cp1250ToUtf8(line.text) : line.text;
        } else {
            contents += line.raw;
        }
        const bool last = i + 1 == file.lines.size();
        contents += !line.end.empty() || (last && !line.changed) ? std::string_view(line.end) : end;
    }
    return contents;
}

// Replaces the file in one step; the system's reason when it cannot be done, else empty.
std::string replaceFile(const std::string& path, const std::string& contents) {
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data()); // mode 0600
    if (fd < 0) {
        return std::generic_category().message(errno);
    }
    std::size_t written = 0;
    int error = 0;
    while (written < contents.size()) {
        const auto count = ::write(fd, contents.data() + written, contents.size() - written);
        if (count <= 0) {
            error = count < 0 ? errno : ENOSPC;
            break;
        }
        written += static_cast<std::size_t>(count);
    }
    if (error == 0 && (::fchmod(fd, S_IRUSR | S_IWUSR) != 0 || ::fsync(fd) != 0)) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return std::generic_category().message(error);
    }
    return {};
}

} // namespace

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

std::string iniFileReadError(const std::string& path) {
    return readLines(path).unreadable;
}

std::string readIniValue(const std::string& path, std::string_view section, std::string_view key) {
    bool inSection = false;
    for (const IniLine& line : readLines(path).lines) {
        std::string_view name;
        if (sectionName(line.text, name)) {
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
    return writeIniValuesProblem(path, section, entries).empty();
}

std::string writeIniValuesProblem(const std::string& path, std::string_view section,
                                  const IniEntries& entries) {
    const auto failure = [&path](const std::string& reason) {
        return rt::utf8ToCp1250("Datoteka ") + path + rt::utf8ToCp1250(" nije upisana (") + reason +
               ")";
    };
    IniText file = readLines(path);
    if (!file.unreadable.empty()) {
        return failure(rt::utf8ToCp1250("ne može se pročitati: ") + file.unreadable);
    }
    std::vector<bool> written(entries.size(), false);
    const SectionEnd found = replaceKeys(file.lines, section, entries, written);
    const std::size_t at = placeForNewKeys(file.lines, section, found);
    std::vector<IniLine> added;
    for (std::size_t e = 0; e < entries.size(); ++e) {
        if (!written[e]) {
            added.push_back(newLine(entries[e].first + "=" + singleLine(entries[e].second)));
        }
    }
    file.lines.insert(file.lines.begin() + static_cast<std::ptrdiff_t>(at), added.begin(),
                      added.end());
    if (const std::string reason = replaceFile(path, contentsOf(file)); !reason.empty()) {
        return failure(reason);
    }
    return {};
}

} // namespace shell
