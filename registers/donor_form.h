#pragma once

// The form of one donor (UNOSDAVATELJI), called by the donor register and by the donor cards
// with the request in rt::GLOBALREQUEST (1 insert, 2 change, 3 delete, 6 view) and the donor
// in the thread's DAVATELJI record buffer; a delete takes the donor's donations and award
// rows with it.
//
// The save button appears only after "&Kontrola" has found the essential data present; the
// organisation and the settlement are looked up by number (with their pick lists) and their
// names copied into the donor; "Button 6" adds the donor's award rows, one per category of
// its sex, each not yet due.

#include "pattern/form_config.h"

#include <cstdint>

void UNOSDAVATELJI();

namespace registers {

pattern::FormConfig donorForm();

// The award rows that "Button 6" adds for the donor in the DAVATELJI record buffer: one row
// "XX" per category of its sex with a minimum of at least 1. A category that the donor has
// already, or an add that fails otherwise, is passed over and the next one tried; one message
// ends it: "Upisano", followed, when some were not added, by each such category with why. An
// add that meets a lost server ends it: the categories after it are not tried, and the one
// message of a lost server says what that add left (whether its row was stored is not known
// when its reply was lost).
void addNotDueAwardRows();

} // namespace registers
