#pragma once

// The rows of POZIV_AKCIJA, one donor invited to one drive by SMS, numbered within their drive
// (POZ:RBR). Every place that adds such a row (the report menu's fill of a drive's list and the
// row form) adds it here, under a named lock of the server for that drive, so that two
// workstations filling or adding at the same time never give the same serial number.
//
// The functions work on the calling thread's POZIV_AKCIJA, which the caller opens.

#include <cstdint>

namespace services {

// The highest serial number of the drive's rows; 0 when it has none.
std::int32_t highestInvitationNumber(std::uint16_t drive);

// Whether a row of the drive other than the row `idp` carries the serial number `rbr`.
bool invitationNumberTaken(std::uint16_t drive, std::int32_t rbr, std::uint32_t idp);

// Adds the row in the POZIV_AKCIJA record buffer. A serial number of 0 or one that another
// row of the drive carries becomes the highest of the drive + 1 (the buffer shows the number
// given); a number that another server gave meanwhile (the unique key of the drive and the
// number refuses the add) gives way to the next, as with services::RowNumbers; an add that met
// another save (a deadlock, as a cluster reports a commit it refused, or a lock wait) runs again
// as every save does (rt::data::writeRetried), in a transaction that first reads the row's drive
// and donor again with a shared lock: one that another workstation changed or deleted meanwhile
// is not written, the error (90) then saying which in words. False when the
// drive's lock was not granted within 30 seconds (nothing added; the runtime's error says so)
// or the add failed otherwise (its error stands: CreatesDuplicateKey when the donor is
// invited to the drive already).
bool addInvitationRow();

} // namespace services
