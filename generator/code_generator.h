#pragma once

// The data-declaration sources written from the catalogues: "PopisDatoteka" maps every table
// name, upper-cased, to its file reference, and "DeclarDat" declares every table as an ODBC
// file with its primary key and the columns of the known types. Both begin with a dated
// header line and end with "! --Kraj  --".

#include "runtime/core/fixed_text.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace generator {

extern rt::String<255> CodeFile; // the source being written

// The extension of the generated sources (the project's declaration sources).
inline constexpr std::string_view codeFileExtension = ".inc";

// Makes `name` + the extension anew in the current folder and writes its header line. A file
// that cannot be made, a line that cannot be written and a close that fails are kept as the
// run's failure, which generateSources reports.
void BeginCodeFile(std::string_view name);
// Writes the last line and closes the file.
void EndCodeFile();

// The lines of DeclarDat for one column, by its SQL type; empty for a type it does not know.
std::string columnDeclaration(std::string_view column, std::string_view type);

// Writes both sources from the catalogues (open on the calling thread) and shows
// "Datoteka je formirana |Broj tabela:" with the number of tables. When a source could not be
// written it shows "Datoteka nije formirana" with the file and the error instead, and returns
// that text; empty when both were written.
std::string generateSources();

} // namespace generator
