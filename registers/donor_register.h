#pragma once

// The donor register (DAVATELJI): the list in which the office finds, checks and keeps its
// donors, with the donor form UNOSDAVATELJI as its form.
//
// - Six tabs: surname, number and blood group narrow the list by the typed text (contains,
//   contains, begins with); date of birth, organisation and settlement show one value's
//   donors.
// - "Nedostaje:" shows the donors that lack one datum, "Prikaz:" the donors of one status.
// - Each row's colour names the first datum that the donor lacks; "Broj davatelja:" counts
//   the donors that the list admits.
// - The merge of a donor entered twice ("1. Odaberi glavnog", "2. Odaberi spajajućeg",
//   "3. Spoji").
//
// The main frame starts it on a thread of its own ("Davatelji"); the donation and import
// forms call it as a pick list (rt::GLOBALREQUEST 4), after which the chosen donor stands in
// the thread's DAVATELJI record buffer.

#include "pattern/browse_config.h"

#include <cstdint>

void DAVATELJI_BROWSE();

namespace registers {

pattern::BrowseConfig donorRegister();

// The text colour of a donor's row (0xBBGGRR): the first datum missing in the order date of
// birth, blood group, status, settlement, ban date, count of donations, sex; 0 (black) for a
// complete donor.
std::int32_t donorRowColour(const std::byte* davateljiRecord);

} // namespace registers
