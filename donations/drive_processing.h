#pragma once

// UNOSIOBRADAAKCIJA: the processing window of one blood drive ("Evidencija davanja"). It lists
// the drive's donations by surname, enters, changes and deletes them through the donation form
// (donation_form.h), counts them ("Ukupno davatelja:"), prints them through the data view and
// recomputes the last-donation and ban dates of the drive's donors.
//
// It works on the drive whose number stands in GLO:IDAKCIJE when it opens (the list of drives
// passes the same number) and stays on that drive while it is open: a drive picked in a form
// it opened does not move it.

#include "pattern/browse_config.h"

#include <cstdint>
#include <functional>
#include <string>

void UNOSIOBRADAAKCIJA(std::int32_t XIDAKCIJE);

namespace donations {

// The list window's configuration for the drive `drive` (tests build it directly).
pattern::BrowseConfig driveDonationList(std::int32_t drive);

// The heading of the window: "Davanja na akciji: " with the drive's number, description and
// first and last day; the drive is in the AKCIJE record buffer.
std::string driveHeading();

// Fills the report rows with the drive's donations by surname; false when the statement
// failed (the message has been shown).
bool fillDrivePrint(std::int32_t drive);

// Recomputes the last-donation and ban dates of every donor of the drive and lists, in the
// report rows, the donors whose stored dates were wrong. `progress` is told the per cent done.
void recomputeDriveDates(std::int32_t drive, const std::function<void(int)>& progress);

} // namespace donations
