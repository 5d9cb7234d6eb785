#pragma once

// New rows of the form engine whose INSERT's reply was lost while the server could not be asked
// what became of it: the row may be stored. What the engines do with such a row at the next
// chance, so that the row is neither a duplicate of itself nor left behind:
// - a row added on save under the next free number keeps that number in the form, and the next
//   save adds the same row under it again, which the table takes as the stored one;
// - a row reserved when the form opened (blank but for its number) is kept in mind for the
//   whole program, and looked for as soon as the server may answer again: when the next form of
//   that table opens and when a list of the table reads its rows again (a list reopened, on any
//   thread, or refreshed); it is deleted when it is still blank, as the form that reserved it
//   would have done on its cancel.

#include "pattern/record_image.h"
#include "runtime/data/table.h"

#include <cstddef>

namespace pattern {

// Whether the thread's last error says that a write's reply was lost and its outcome could not
// be asked about.
bool writeOutcomeUnknown();

// Keeps the reserved row now in the table's record buffer as one whose outcome is not known;
// `numberKey` reads it by its number.
void rememberUnsettledReservation(const rt::data::TableBase& table, std::size_t numberKey);

// Deletes the unsettled reserved row of the table when it is stored and still as it was written;
// forgets it once it is known to be gone or kept by someone's save. The record buffer is left
// cleared.
void settleReservation(rt::data::TableBase& table);

// The same for a list, whose record buffer is left as it was.
void settleReservationKeepingBuffer(rt::data::TableBase& table);

} // namespace pattern
