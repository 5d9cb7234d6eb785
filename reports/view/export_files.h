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

// What an export did: the file it is written to, and why it is not when it is not.
struct ExportOutcome {
    std::string file;
    std::string failure; // Windows-1250; empty when the file holds the export
    bool saved() const { return failure.empty(); }
};

// What the user is told about an export: where it is not saved and why (`notSaved`: "Tablica
// nije spremljena"), in a warning; where no office program of this computer opens files,
// where the saved export is (`saved`: "Tablica je spremljena"); else nothing, for the office
// program shows it.
void tellExport(const ExportOutcome& outcome, std::string_view saved, std::string_view notSaved);

} // namespace reports
