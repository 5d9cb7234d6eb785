#pragma once

// CHECKOPEN: the one way in which windows and services open a table or local file. It opens
// the calling thread's instance of the file and settles every failure of the open on the
// spot: a locked file is opened once more with the driver option "Recover=10"; a missing file,
// an invalid record declaration (47), an invalid data file (36) or a file system error (90)
// first run the layout upgrade (LOCUS_UPDATEFILE) and one more open; a missing file is then
// created when `create` is 1; damaged keys are rebuilt after a question. Any failure that
// remains shows a standard message naming the file and ends the program, so a caller that gets
// control back has the file open.
//
// It does not count users: the caller opens through CHECKOPEN when the thread's use counter of
// the file is 0 and raises the counter.
//
//   if (NASELJA.used() == 0) {
//       LOCUS_UPDATEFILE(NASELJA);
//       CHECKOPEN(NASELJA, 0);
//   }
//   ++NASELJA.used();

#include "runtime/data/table.h"

#include <cstdint>
#include <optional>

// `create`: 1 allows the creation of a missing file, any other value forbids it (message 4),
// omitted says nothing (a missing file ends in message 30). `openMode`: omitted means 0x42,
// read and write, denying nothing to others.
void CHECKOPEN(rt::data::TableBase& file, std::optional<std::uint8_t> create = std::nullopt,
               std::optional<std::uint8_t> openMode = std::nullopt);
