/*
 * Reads and rewrites keys of an INI file kept as a list of lines. readLines splits the file and
 * notes its line ends. readIniValue returns the first matching key inside a matching section,
 * comparing names without case. writeIniValues replaces matching keys in place, puts the missing
 * ones after the section's last non-blank line or in a new section, and writes through
 * replaceFile.
 */
#include "shell/services/ini_file.h"

#include "runtime/core/text.h"

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace shell {

namespace {

struct IniLine {
    std::string text; // without its line end
};

std::vector<IniLine> readLines(const std::string& path, bool& crlf) {
    std::vector<IniLine> lines;
    std::ifstream in(path, std::ios::binary);
    crlf = true;
    if (!in) {
        return lines;
    }
    const std::string contents((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    // A missing or empty file defaults to CRLF. Otherwise a single "\r\n" anywhere makes the whole
    // rewritten file use CRLF.
    crlf = contents.empty() || contents.find("\r\n") != std::string::npos;
    std::size_t start = 0;
    // A final line end adds no empty line: "a\n" gives {"a"}, while "a\n\nb" gives {"a", "", "b"}.
    while (start < contents.size()) {
        std::size_t end = contents.find('\n', start);
        if (end == std::string::npos) {
            end = contents.size();
        }
        std::string line = contents.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back({std::move(line)});
        start = end + 1;
    }
    return lines;
}

// "[NAME]" -> NAME; no value for a line that is no section header.
bool sectionName(std::string_view line, std::string_view& name) {
    const std::string_view text = rt::trim(line);
    // "[ MYSQL ]" gives "MYSQL" and "[]" gives an empty name.
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') {
        return false;
    }
    name = rt::trim(text.substr(1, text.size() - 2));
    return true;
}

// "key=value" -> key and value; false for comments and lines without "=".
bool keyValue(std::string_view line, std::string_view& key, std::string_view& value) {
    const std::string_view text = rt::trim(line);
    // Only ';' marks a comment; a line starting with '#' that holds '=' still counts as a key.
    if (text.empty() || text.front() == ';') {
        return false;
    }
    // The split is at the first '=', so "K:SetODBC=a=b" gives value "a=b". Blanks around the value
    // are lost.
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
        // A line break in the value would split it into a second line on writing, so each one
        // becomes a blank.
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return text;
}

bool replaceFile(const std::string& path, const std::string& contents) {
    // The temporary file sits beside the target so that rename stays within one filesystem;
    // mkstemp fills in the XXXXXX.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data()); // mode 0600
    if (fd < 0) {
        return false;
    }
    std::size_t written = 0;
    bool ok = true;
    while (written < contents.size()) {
        // The loop resumes partial writes; an error or a zero count stops it.
        const auto count = ::write(fd, contents.data() + written, contents.size() - written);
        if (count <= 0) {
            ok = false;
            break;
        }
        written += static_cast<std::size_t>(count);
    }
    // The file is made owner-only and flushed to disk before it can replace the original.
    ok = ok && ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && ::fsync(fd) == 0;
    // The file is closed even after a failure, and a failed close also fails the save.
    ok = (::close(fd) == 0) && ok;
    // On any failure the temporary file is removed and the original stays unchanged.
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

std::string readIniValue(const std::string& path, std::string_view section, std::string_view key) {
    bool crlf = true;
    bool inSection = false;
    for (const IniLine& line : readLines(path, crlf)) {
        std::string_view name;
        if (sectionName(line.text, name)) {
            // Each header resets the flag, and a later header with the same name enters the
            // section again.
            inSection = rt::equalsNoCase(name, section);
            continue;
        }
        std::string_view lineKey;
        std::string_view value;
        if (inSection && keyValue(line.text, lineKey, value) && rt::equalsNoCase(lineKey, key)) {
            return std::string(value);
        }
    }
    // A missing file, section or key returns the same empty text as an empty value.
    return {};
}

bool writeIniValues(const std::string& path, std::string_view section, const IniEntries& entries) {
    bool crlf = true;
    std::vector<IniLine> lines = readLines(path, crlf);
    std::vector<bool> written(entries.size(), false);

    // Replace the keys that the section has; remember where the section ends.
    bool inSection = false;
    std::size_t sectionEnd = lines.size();
    bool sectionFound = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view name;
        if (sectionName(lines[i].text, name)) {
            if (inSection) {
                // sectionEnd is set each time a matching section is left, so the last matching
                // section decides where new keys go.
                sectionEnd = i;
            }
            inSection = rt::equalsNoCase(name, section);
            sectionFound = sectionFound || inSection;
            continue;
        }
        std::string_view key;
        std::string_view value;
        if (!inSection || !keyValue(lines[i].text, key, value)) {
            continue;
        }
        for (std::size_t e = 0; e < entries.size(); ++e) {
            if (rt::equalsNoCase(key, entries[e].first)) {
                // Every matching line is rewritten, duplicates included, with the entry's spelling
                // of the key.
                lines[i].text = entries[e].first + "=" + singleLine(entries[e].second);
                written[e] = true;
            }
        }
    }
    if (inSection) {
        // When the matching section is the last one in the file, it runs to the file's end.
        sectionEnd = lines.size();
    }
    if (!sectionFound) {
        if (!lines.empty() && !rt::trim(lines.back().text).empty()) {
            // A blank line separates the new section from content before it.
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
            added.push_back({entries[e].first + "=" + singleLine(entries[e].second)});
        }
    }
    // Keys not found are inserted in the order of the entries, and trailing blank lines stay after
    // them.
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd), added.begin(),
                 added.end());

    std::string contents;
    const char* end = crlf ? "\r\n" : "\n";
    for (const IniLine& line : lines) {
        contents += line.text;
        // Every line, the last included, gets a line end.
        contents += end;
    }
    return replaceFile(path, contents);
}

} // namespace shell
