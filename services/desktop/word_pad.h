#pragma once

// The word pad: a small editor window for text files in Windows-1250 (the parameter file,
// the report menu file), which a desktop editor would take for UTF-8. Lines end in CR LF as
// the file has them (new files get CR LF).

#include <string>

namespace shell {

// Starts the word pad on `path` on a thread of its own and returns at once. A file that does
// not exist yet opens empty and is created by "Spremi".
void startWordPad(std::string path);

// The word pad on the calling thread.
void wordPad(const std::string& path);

// The text with every line ending turned into CR LF.
std::string withCrLf(std::string_view text);

} // namespace shell
