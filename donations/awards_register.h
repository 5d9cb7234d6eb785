#pragma once

// EVI_PRIZNANJA: the awards register "Evidencija priznanja". Above, the donors of the queue
// QDAVATELJI, filled by its buttons ("Sva", "Nedefinirana", "NE primljena", "Primljena",
// "Odabir organizacije", "Odabir mjesta"); below, the award rows of the donor selected above,
// by category, with each category's minimum and description, a header-click sort, and the
// award row form UNOSPRIZNANJA behind its buttons.

#include "pattern/browse_config.h"

#include <cstdint>
#include <string>
#include <string_view>

void EVI_PRIZNANJA();

namespace donations {

pattern::BrowseConfig awardsRegister();

// Refills QDAVATELJI from a statement that selects the eleven donor columns; false (and the
// queue empty) when the server refused it.
bool fillDonorQueue(const std::string& statement);

// The statements of the register's buttons.
std::string allDonorsStatement();
std::string donorsInAwardStateStatement(std::string_view state); // "XX", "NE" or "DA"
std::string donorsOfOrganisationStatement(std::int32_t organisation);
std::string donorsOfSettlementStatement(std::int32_t settlement);

} // namespace donations
