/*
 * Resolves names written the Windows way into POSIX paths. localPath trims and converts the name
 * and turns backslashes into slashes. When that spelling does not exist, it walks the name
 * component by component, keeping components that exist and asking findIgnoringCase for a
 * case-insensitive match otherwise. splitNativeName and nativeFilePath build native file paths on
 * top of it.
 */
#include "runtime/data/local_path.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/croatian_case.h"
#include "runtime/core/text.h"

#include <system_error>

namespace rt::data {

namespace fs = std::filesystem;

namespace {

bool pathExists(const fs::path& path) {
    std::error_code ignored;
    // symlink_status makes a dangling link count as existing; an error counts as not existing.
    return fs::exists(fs::symlink_status(path, ignored));
}

// The entry of `folder` whose name equals `name` without regard to case, or an empty path.
fs::path findIgnoringCase(const fs::path& folder, const fs::path& name) {
    // Both sides are upper-cased in Windows-1250, so letters beyond ASCII match across case as
    // rt::upper defines it.
    const std::string wanted = rt::upper(rt::utf8ToCp1250(name.string()));
    std::error_code error;
    // A folder that cannot be listed ends the loop with no match.
    for (fs::directory_iterator entry(folder.empty() ? fs::path(".") : folder, error), end;
         !error && entry != end; entry.increment(error)) {
        const fs::path candidate = entry->path().filename();
        if (rt::upper(rt::utf8ToCp1250(candidate.string())) == wanted) {
            return candidate;
        }
    }
    return {};
}

} // namespace

fs::path localPath(std::string_view name) {
    std::string text = rt::cp1250ToUtf8(rt::trim(name));
    for (char& c : text) {
        if (c == '\\') {
            c = '/';
        }
    }
    const fs::path spelled(text);
    if (text.empty() || pathExists(spelled)) {
        return spelled;
    }
    // Example: for "data/KOR.txt" when only "Data/kor.TXT" exists, data matches Data, then KOR.txt
    // matches kor.TXT, giving Data/kor.TXT.
    fs::path resolved = spelled.root_path();
    for (const fs::path& part : spelled.relative_path()) {
        fs::path next = resolved / part;
        if (part == "." || part == ".." || pathExists(next)) {
            resolved = std::move(next);
            continue;
        }
        const fs::path match = findIgnoringCase(resolved, part);
        if (match.empty()) {
            // A component with no case match either gives back the whole original spelling, not a
            // partly resolved path.
            return spelled;
        }
        resolved /= match;
    }
    return resolved;
}

NativeName splitNativeName(std::string_view name) {
    const auto separator = name.find("\\!");
    if (separator == std::string_view::npos) {
        return {std::string(name), std::string(defaultNativeTable)};
    }
    // A name like "File.upg\!" with nothing after the separator also gets the default table.
    std::string table(name.substr(separator + 2));
    if (table.empty()) {
        table = defaultNativeTable;
    }
    return {std::string(name.substr(0, separator)), std::move(table)};
}

fs::path nativeFilePath(std::string_view name) {
    std::string file = splitNativeName(name).file;
    // The test ignores case, so "KOR.DB" keeps its name and gets no second extension.
    const bool hasExtension =
        file.size() >= nativeExtension.size() &&
        rt::upper(file.substr(file.size() - nativeExtension.size())) == rt::upper(nativeExtension);
    if (!hasExtension) {
        file += nativeExtension;
    }
    return localPath(file);
}

} // namespace rt::data
