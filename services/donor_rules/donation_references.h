#pragma once

// The codes that a donation row names (its settlement, organisation, donation site and drive),
// checked inside the transaction that writes the row, just before the write: a save that a
// deadlock ran again, or a form filled before another workstation changed a code, must not
// write a code that no row holds any more. The codes are read as every save reads them
// (parent_codes.h), with a shared lock, so that no other workstation changes them until the
// transaction ends.
//
//   if (const rt::Status named = services::checkDonationReferences(row); !named) {
//       return named; // rolled back, then told
//   }

#include "runtime/core/failure.h"
#include "services/datamodel/datamodel_tables.h"

namespace services {

// Whether every code of `row` (0: none) names a row. A settlement or organisation code that no
// longer names one, where the donor (read again) names another that stands, is taken from the
// donor, with its name, as the form takes it from the donor: the change of the code moved the
// donor too. Any other code that names nothing is a plain failure that says so; a read that
// failed is handed back with its reason.
rt::Status checkDonationReferences(EvidencijaRecord& row);

} // namespace services
