#pragma once

// POZIVAKCIJASMSUNOS: the form of one SMS invitation (a row of POZIV_AKCIJA) that the drive's
// SMS window calls. A new row is added on save as the drive's next serial number; the donor's
// names, place, address and mobile number (normalised by VRATIBROJMOBA) are taken over from
// the donor register when the donor number is accepted or a donor is picked.

#include "pattern/form_config.h"

void POZIVAKCIJASMSUNOS();

namespace donations {

pattern::FormConfig smsInvitationForm();

} // namespace donations
