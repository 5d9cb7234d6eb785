#pragma once

// The referential-integrity procedures: every change and every delete that a form makes in
// one of the nineteen tables and local files of relations.h goes through them. Each runs
// inside one transaction (2 seconds to start it) over the table and the tables it may touch,
// ends in commit or rollback, and reports every failure through a standard message:
//
// - RIDELETE refuses to delete a parent that still has children (message 13 naming the
//   child), deletes a donor together with the donor's donation records and award rows, and
//   otherwise deletes the row; 0 deleted, 1 not (nothing of it stored).
// - RIUPDATE writes the record buffer over the row and, when the parent's key differs from the
//   snapshot that RISNAP took before the user edited the row, carries the new key into the
//   children; 0 written, 1 failed (nothing of it stored), 2 another workstation had changed
//   the row since it was read: message 38 (from a form) or 15, nothing written, the stored
//   row read back into the record buffer; 3 another workstation had deleted the row: a
//   message says so, nothing written; 4 a code by which the row names a row of another table
//   (parent_codes.h), changed since RISNAP, names nothing any more (another workstation
//   changed or deleted it): after the rollback a message says which, nothing is written and
//   the record buffer holds the row as typed. Those codes are read with a shared lock inside
//   the transaction, so a change that runs again after meeting another save reads them again.
// - RISNAP keeps the key of a parent row, and the codes by which a row names rows of other
//   tables, per thread, for the next RIUPDATE of its table.
//
// The table itself is open on the thread and its record buffer holds the row; the tables that
// a procedure needs besides are opened through CHECKOPEN when the thread's use counter is 0
// and closed again afterwards.
//
//   RISNAP(NASELJA);                    // when the form opens on the row
//   ... the user edits NASELJA->SIFRANASELJA ...
//   if (RIUPDATE(NASELJA, 1) != 0) ...  // on save

#include "runtime/data/table.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"

#include <cstdint>
#include <optional>

std::int32_t RIUPDATE(rt::data::TableBase& table, std::uint8_t fromForm);
std::int32_t RIDELETE(rt::data::TableBase& table);
void RISNAP(rt::data::TableBase& table);

namespace ri {

// The key that RISNAP kept for a parent table on the calling thread (SAV); nothing before the
// first snapshot, or for a table that has no children.
std::optional<std::int64_t> snapshotOf(const rt::data::TableBase& table);

// Forgets the calling thread's snapshots.
void clearSnapshots();

} // namespace ri
