#pragma once

// The files of the register hold personal data: the staging file of the import, the column
// layouts and the rows of the lists, labels, postcards, exported workbooks and documents,
// archive dumps, settings with passwords. Every file and folder the process creates from
// this call on (through the runtime, a library such as SQLite or the workbook writer, or a
// program it starts) is readable and writable by its owner only: the process's file creation
// mask takes away every permission of the group and of others. Being the mask of the
// process, it covers each way a file comes to be, with no moment in which a new file is open
// to others; a file that existed before keeps its mode.
//
// Called once at the start of a program, before its first thread of its own.

#include <filesystem>
#include <sys/types.h>
#include <system_error>

namespace rt {

// Adds group and other permissions to the process's file creation mask; the mask before.
mode_t keepNewFilesPrivate();

// Copies `from` to `to` (replacing it) as a file of its owner only. A plain copy takes the
// mode of the file it copies, past the creation mask. False, with the reason in `error`,
// when the copy failed.
bool copyFilePrivately(const std::filesystem::path& from, const std::filesystem::path& to,
                       std::error_code& error);

} // namespace rt
