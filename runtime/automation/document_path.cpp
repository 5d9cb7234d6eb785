/*
 * Turns a Windows-style file name into a path: trimmed, backslashes made slashes, converted to
 * UTF-8. When nothing exists there, the first folder entry whose Windows-1250 name matches
 * ignoring case is taken; otherwise the converted path is returned.
 */
#include "runtime/automation/document_path.h"

#include "runtime/automation/dispatch.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"

#include <system_error>

namespace rt::automation {

std::filesystem::path documentPath(std::string_view name) {
    std::string text(rt::trim(name));
    for (char& c : text) {
        if (c == '\\') {
            c = '/';
        }
    }
    if (text.empty()) {
        throw AutomationError("A file name is required");
    }
    std::filesystem::path path(rt::cp1250ToUtf8(text));
    std::error_code error;
    // A failed check leaves error set and falls through to the search; a folder that cannot be
    // listed yields no entries, so the converted path comes back unchanged.
    if (std::filesystem::exists(path, error)) {
        return path;
    }
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const std::string wanted = rt::utf8ToCp1250(path.filename().string());
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (rt::equalsNoCase(rt::utf8ToCp1250(entry.path().filename().string()), wanted)) {
            // Only the last component is matched, so a folder differing in case is not found; a
            // bare name keeps its relative form.
            return path.has_parent_path() ? entry.path() : entry.path().filename();
        }
    }
    return path;
}

std::string documentName(const std::filesystem::path& path) {
    return rt::utf8ToCp1250(path.filename().string());
}

} // namespace rt::automation
