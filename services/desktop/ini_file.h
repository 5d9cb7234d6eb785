#pragma once

// Settings files in the INI layout: "[SECTION]" lines, then "key=value" lines. Sections and
// keys compare without regard to letter case, values lose their leading and trailing blanks,
// lines beginning with ";" are comments. Texts are the program's own bytes (cp1250); a file
// that begins with a UTF-8 byte-order mark is UTF-8 and is read (and written back) as such.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace shell {

// Why a settings file cannot be used: empty when it is missing or was read and every line is a
// section, a key with its value, a comment or blank; else a short text (in cp1250) that says
// what is wrong, for instance that it cannot be read and the system's reason, or which line
// is neither a section nor a key.
std::string iniFileProblem(const std::string& path);

// The system's reason when the file is there but cannot be read; empty when it can be read or
// is missing.
std::string iniFileReadError(const std::string& path);

// The value of `key` in `section`; empty when the file, the section or the key is missing or
// the file cannot be read.
std::string readIniValue(const std::string& path, std::string_view section, std::string_view key);

using IniEntries = std::vector<std::pair<std::string, std::string>>;

// Sets each key of `entries` in `section`, keeping every other line of the file as it was:
// an existing key is replaced in place, a new one is added at the end of its section, a
// missing section at the end of the file. The file is replaced in one step and is readable
// by its owner only (it may hold a password). Line breaks inside a value become blanks.
// False (and the file unchanged) when it cannot be written, or when it exists but cannot be
// read: a file that was not read is never replaced.
bool writeIniValues(const std::string& path, std::string_view section, const IniEntries& entries);

inline bool writeIniValue(const std::string& path, std::string_view section, std::string key,
                          std::string value) {
    return writeIniValues(path, section, {{std::move(key), std::move(value)}});
}

// As writeIniValues, and says why it failed: empty when the file was written, else a text (in
// cp1250) that names the file and the system's reason, for a message to the user.
std::string writeIniValuesProblem(const std::string& path, std::string_view section,
                                  const IniEntries& entries);

inline std::string writeIniValueProblem(const std::string& path, std::string_view section,
                                        std::string key, std::string value) {
    return writeIniValuesProblem(path, section, {{std::move(key), std::move(value)}});
}

} // namespace shell
