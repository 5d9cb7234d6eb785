#pragma once

// EVI_PRIZNANJA: the awards register "Evidencija priznanja". Above, the donors of the window's
// own queue (each register window keeps its own list of donors), filled by its buttons ("Sva",
// "Nedefinirana", "NE primljena", "Primljena", "Odabir organizacije", "Odabir mjesta"); below, the
// award rows of the donor selected above, by category, with each category's minimum and
// description, a header-click sort, and the award row form UNOSPRIZNANJA behind its buttons.

#include "pattern/browse_config.h"
#include "runtime/core/queue.h"
#include "runtime/data/expression.h"
#include "services/datamodel/datamodel_files.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

void EVI_PRIZNANJA();

namespace donations {

pattern::BrowseConfig awardsRegister();

using DonorQueue = rt::Queue<QdavateljiRow>;

// Refills the queue from a statement that selects the eleven donor columns, with its bound
// values; false (and the queue empty) when the server refused it.
bool fillDonorQueue(DonorQueue& queue, const std::string& statement,
                    const std::vector<rt::data::Value>& parameters = {});

// The statements of the register's buttons; the state, organisation or settlement is their
// one parameter.
std::string allDonorsStatement();
std::string donorsInAwardStateStatement(); // "XX", "NE" or "DA"
std::string donorsOfOrganisationStatement();
std::string donorsOfSettlementStatement();

// The summary lines of the selected donor: L:DAVATELJ and L:ORGANIZACIJA.
std::string donorSummary(const QdavateljiRow& donor);
std::string donorOrganisation(const QdavateljiRow& donor);

} // namespace donations
