#pragma once

// KARTICE: the donor cards "Kartice". The donors, and beside them the donations and the award
// rows of the donor highlighted, with a summary line of his personal data and his total
// number of donations; each list calls its form (the donor, donation and award row forms).
// Started after every login and from the frame's toolbar, each time on a thread of its own.

#include "pattern/browse_config.h"

#include <string>

void KARTICE();

namespace donations {

pattern::BrowseConfig donorCards();

// The summary line of the donor in the thread's DAVATELJI record buffer (LOC:DAV), up to 100
// characters: "Horvat Ivan | 01.01.1990 | A+  | M | Ilica 1 | Zagreb | Davanja: 15".
std::string donorCardSummary();

} // namespace donations
