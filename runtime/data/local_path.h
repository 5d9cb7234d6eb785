#pragma once

// Where a local file lies. The system names its files as Windows did: a name without a
// folder lies in the current folder, folders are separated by backslashes, texts are
// Windows-1250, and letter case does not matter. These functions turn such a name into the
// POSIX path of the file.

#include <filesystem>
#include <string>
#include <string_view>

namespace rt::data {

// The path of a local file named `name` (Windows-1250; leading and trailing blanks are not
// part of a name): backslashes become slashes, the text becomes UTF-8, and a relative name
// stays relative (to the current folder). When no file of exactly that spelling exists but
// one whose name differs only in letter case does (folders included), that one is taken,
// because the system upper-cases some names before it opens them. When neither exists the
// spelling is kept, for a file about to be created.
std::filesystem::path localPath(std::string_view name);

// A native file's name may name one table of several in one file: "File.upg\!Version" is the
// table Version in the file File.upg. A name without "\!" names the file's only table, which
// is called `defaultNativeTable`.
struct NativeName {
    std::string file;  // "File.upg"
    std::string table; // "Version"
};
inline constexpr std::string_view defaultNativeTable = "records";
NativeName splitNativeName(std::string_view name);

// The extension that the native driver adds to its files.
inline constexpr std::string_view nativeExtension = ".db";

// The path of the file that holds the native file `name`: localPath() of its file part with
// ".db" appended (unless the name already ends in ".db"): "KOR" is KOR.db,
// "File.upg\!Version" is File.upg.db.
std::filesystem::path nativeFilePath(std::string_view name);

} // namespace rt::data
