#pragma once

// POZIVNAAKCIJESMSPREGLED: "Poziv na akcije SMS-om", the SMS invitations of one drive. The
// list of the drive's rows (by surname or by donor number) in the colour of their state, with
// their totals; the row form POZIVAKCIJASMSUNOS for single rows; the tab "Slanje SMS" with the
// gateway settings of sms_postavke.ini, the send list of the rows that have a valid number and
// were not sent (optionally within a range of serial numbers) and the send; the printout
// through the data view; the delete of the drive's whole list.
//
// The report menu fills the list and opens the window for the drive in GLO:IDAKCIJE on its own
// thread; the window works on that drive until it is closed.

#include "pattern/browse_config.h"

#include <cstdint>

void POZIVNAAKCIJESMSPREGLED(std::int32_t XAKCIJA);

namespace donations {

pattern::BrowseConfig smsInvitationList(std::int32_t drive);

// The heading of the window for the drive in the AKCIJE record buffer (found or not).
std::string smsHeading(bool driveFound);

// Fills QXPODACI and QXIPIS with the drive's invitations by surname and name; false (after
// the message "Greška:") when the statement was refused, the rows then left empty.
bool fillSmsPrint(std::int32_t drive);

} // namespace donations
