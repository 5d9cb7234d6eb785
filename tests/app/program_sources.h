#pragma once

// The program's own C++ files read as text, for the tests that check what the sources say:
// the parameters they read, the windows they start, the configurations they declare, the
// files they include. VOMAR_SOURCE_DIR is the project's root.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace apptest {

struct SourceFile {
    std::string path; // below the project's root, with "/"
    std::string text;
};

// The text of one file below the project's root.
inline std::string sourceText(const std::filesystem::path& path) {
    std::ifstream in(std::filesystem::path(VOMAR_SOURCE_DIR) / path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

enum class SourceKinds : std::uint8_t { CodeAndHeaders, HeadersOnly };

// Every .cpp and .h file below the named top-level folders (a folder that does not exist is
// left out), in the order the folders are named.
inline std::vector<SourceFile> programSources(const std::vector<std::string>& folders,
                                              SourceKinds kinds = SourceKinds::CodeAndHeaders) {
    const std::filesystem::path root = VOMAR_SOURCE_DIR;
    std::vector<SourceFile> files;
    for (const std::string& folder : folders) {
        if (!std::filesystem::exists(root / folder)) {
            continue;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const auto extension = entry.path().extension();
            const bool wanted =
                extension == ".h" || (extension == ".cpp" && kinds == SourceKinds::CodeAndHeaders);
            if (!entry.is_regular_file() || !wanted) {
                continue;
            }
            const std::string path = std::filesystem::relative(entry.path(), root).generic_string();
            files.push_back({path, sourceText(path)});
        }
    }
    return files;
}

} // namespace apptest
