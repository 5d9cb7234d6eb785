#pragma once

// Completing the staged rows of an import before they are posted: the blood drives, donation
// sites, settlements and donors that the rows name but the register lacks are created, and the
// rows are linked to them; the donors' data and counts can also be overwritten from the rows.
// Each step works on the rows of one error code of the last control pass, in surname order.
//
// Failures of single rows are handed to `report` and the step goes on; the counts returned
// are of what was done.

#include <functional>
#include <string>

namespace donations {

using StepReport = std::function<void(const std::string&)>;

// Error code 5: one drive per date and site name, with the site's number (0 when unknown).
int createDrives(const StepReport& report);
int linkDrives(const StepReport& report);
// Error code 4.
int createSites(const StepReport& report);
int linkSites(const StepReport& report);
// Error code 3.
int createSettlements(const StepReport& report);
int linkSettlements(const StepReport& report);
// Error code 1: a donor with the staged total less this donation, and the award rows of the
// donor's sex in the state "XX".
int createDonors(const StepReport& report);
int linkDonors(const StepReport& report);

// Every row with a donor: the donor's names, OIB, address, settlement text, birth date and
// phones from the row, each only when the row holds one. The count is of the rows handled; a
// donor whose write failed is reported and not counted.
int overwriteDonorData(const StepReport& report);
// Every row with a donor and a total (one in range): the total becomes the donor's recorded
// count; a donor whose write failed is reported and not counted.
int overwriteDonorCounts(const StepReport& report);

// The messages of the steps.
std::string createdMessage(int count, std::string_view what, std::string_view check);
std::string linkedMessage(int count, std::string_view what);

} // namespace donations
