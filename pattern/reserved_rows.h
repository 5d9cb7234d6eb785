#pragma once

// The marks of the rows that forms reserve when they open: a row added only to take its number,
// blank until the save fills it (Reservation::AtOpen). The reservation notes in the table of
// marks (services/datamodel/reservation_marks_table.h) the session that reserved the row, by
// the mark that session holds while it lives, the server it is on, and the row as reserved.
// Any station can then tell such a row from a real one: when the session that reserved it has
// gone (the program ended or was cut off, its reply lost, its form never saved nor cancelled)
// and the row is still as it was reserved, the next list of that table or form of it on any
// station of that server removes it. A row whose session lives is being filled right now and
// is left alone; one filled by a save is not as reserved any more, whatever its mark.
//
// Only a table whose primary key is its number alone is marked; a database without the table
// of marks (one not converted yet) keeps its reserved rows unmarked, as before.

#include "runtime/data/table.h"

#include <cstddef>
#include <cstdint>

namespace pattern {

// Whether the table's reserved rows, numbered by `numberField`, are marked: an SQL table open
// on this thread whose primary key is that number alone, on a session that holds a mark.
bool reservationsMarked(const rt::data::TableBase& table, std::size_t numberField);

// Marks the table's row `number` as reserved by the calling thread's session on the table, as
// the row stands now: called inside the reservation's transaction, after the row's add, for a
// table whose reservations are marked. False with the error set when the mark could not be
// written (a database without the table of marks needs none).
bool markReservation(rt::data::TableBase& table, std::int64_t number);

// Removes the mark of the table's row `number`, whose save or cancel made it a row or removed
// it. False with the error set.
bool unmarkReservation(rt::data::TableBase& table, std::int64_t number);

// Removes the table's rows reserved by sessions on this server that have gone, which are still
// as reserved, and the marks of such sessions whose rows are gone or filled. A failure leaves
// them for the next time and the thread's error as it was; the record buffer is kept.
void removeAbandonedReservations(rt::data::TableBase& table);

} // namespace pattern
