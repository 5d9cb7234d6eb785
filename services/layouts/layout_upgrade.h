#pragma once

// LOCUS_UPDATEFILE: the layout upgrade of a table or local file, run before a thread first
// opens it and again by CHECKOPEN when an open fails with 2, 47, 36 or 90.
//
// When the file does not open with its current layout, the upgrade finds its label
// (older_layouts.h) and records the file in the version file File.upg (LOCUS_UPGRADE, one row
// per label and name) on first sight; then it tries the older layouts from the newest down and
// converts the file from the first one that opens:
//
// - A native file is copied record by record, field by field by name, into a new file of the
//   current layout, written under a temporary name of its own beside the file. Only when every
//   record has been carried over and a dated copy of the old file has been made does the new
//   file replace the file in one atomic rename; then an old file of another name is deleted.
//   A failed copy or backup stops the conversion and leaves the old file as it was.
// - An SQL table keeps its rows: the columns of the current layout that it lacks are added.
//   A table is never dropped or emptied.
//
// After a conversion the version file holds the label's current version for the file. A file
// that no older layout can convert is reported ("Konverzija datoteke: ...|nije moguca.") and
// left to the caller's open. A file that is not there at all is no such file: when no older
// layout of another name is found to carry over, it is simply new (created empty in its
// current layout when the version file did not know it yet) and nothing is said.
//
// File and table names are compared in upper case on copies; the names themselves are never
// changed, since on this system they are case-sensitive.

#include "runtime/data/table.h"

#include <cstdint>
#include <string>

// LOCUS:DOUPGRADEFILE: CHECKOPEN runs its upgrade attempts only while it is not 0. The
// donor register leaves it at 1; a program without the layout upgrade sets it to 0.
extern std::uint8_t LOCUS_DOUPGRADEFILE;

// Brings the file to its current layout when it can; leaves it closed (unless it was already
// open on the thread, which is no error and changes nothing).
void LOCUS_UPDATEFILE(rt::data::TableBase& file);
