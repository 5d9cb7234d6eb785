#pragma once

// Reading a schema dump (the SQL text that the dump tool writes without rows) into the
// catalogues TABLICE and POLJA: a row per "CREATE TABLE" line with the grid defaults of the
// parameter file, and a row per column line with the defaults of its SQL type. Each line is
// read in the character set that the dump's SET lines give it (dump_character_set.h).

#include "generator/catalog_files.h"
#include "runtime/core/fixed_text.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace generator {

extern rt::String<222> DumpPath; // the dump: current folder, "/radnidir/", project, ".sql"
extern rt::String<222> DumpFile; // the file the parse reads

// The path of the dump of the current project.
std::string projectDumpPath();

// Replaces at most five occurrences of `find` (without its trailing blanks) by
// `replacement` (without its trailing blanks); each pass searches from the start again.
rt::String<1024> ReplaceText(std::string_view text, std::string_view find,
                             std::string_view replacement);

// Fills the web-grid fields of the current TABLICE record from the "grid_" parameters.
void SetGridDefaults();

// Fills the column row in POLJA's record buffer from one dump line that begins with the
// backquote of the column's name; `table` is the table the column belongs to.
void fillColumn(std::string_view line, std::string_view table);

// The parse of one browser window: the current table name survives from one run to the
// next, the line counter starts again with each run.
class DumpParser {
public:
    // Empties both catalogues (open on the calling thread), reads the dump named by
    // DumpPath (the project's dump when it is empty) and adds the rows; the number of lines
    // read. Shows "Ukupno obrađeno slogova=" with it.
    std::int32_t run();

    // One line as the dump's delimited reading gives it (up to the first "|", leading
    // blanks removed).
    void takeLine(std::string_view line);

    std::string_view currentTable() const { return table_.view(); }

private:
    rt::String<32> table_; // the current table name
    std::int32_t lines_ = 0;
};

} // namespace generator
