#pragma once

// The file that a file name in a command text names. Programs write names as Windows did:
// folders separated by backslashes, Windows-1250 text, letter case of no account.

#include <filesystem>
#include <string>
#include <string_view>

namespace rt::automation {

// The path of the file: backslashes become slashes and the text becomes UTF-8. When no file
// of exactly that spelling exists but one in the same folder whose name differs only in
// letter case does, that one is taken.
std::filesystem::path documentPath(std::string_view name);

// The name of a file (without its folder) as a Windows-1250 text.
std::string documentName(const std::filesystem::path& path);

} // namespace rt::automation
