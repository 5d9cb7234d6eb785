#pragma once

// The files of the data view's exports: where each is written (in the current folder, named
// for the layout key and for what it holds), the template it starts from, and what the user
// is told about it. Every exported file is named here.

#include <initializer_list>
#include <string>
#include <string_view>

namespace reports {

// The file of an export of the layout `key`: the key trimmed, each character a file name
// cannot hold ("/", "\", ":", "*", "?", quotes, "<", ">", "|", control characters) made "_",
// followed by `extension` (".xlsx"), in the current folder.
std::string exportFilePath(std::string_view key, std::string_view extension);

// The template of an export in the folder Podloge: the first of `extensions` under which a
// file of the key exists there, or empty when none does.
std::string exportTemplate(std::string_view key,
                           std::initializer_list<std::string_view> extensions);

// Removes an earlier file of an export's name, so that the file found there afterwards is the
// one the export saved.
void removeExportFile(const std::string& path);

// Where no office program of this computer opens files, tells in a message where the saved
// export is (`what`: "Tablica je spremljena"); says nothing when the file was not saved.
void tellWhereUnopened(const std::string& path, std::string_view what);

} // namespace reports
