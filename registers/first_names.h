#pragma once

// The table of first names with their sex, which the import of donation lists uses for new
// donors, and one job over all donors.
//
// - UCENJESPOLA_BROWSE: the list (known to the window catalogue as "UCENJESPOLA"), started
//   from the frame's menu "Dodatne postavke" on a thread of its own. Its button "Ažuriraj
//   spol kod davatelja" gives every donor without a sex the sex of the donor's first name
//   (fillDonorsSex).
// - UNOSUCENJESPOLA: the form of one name, which adds its row on save.

#include "pattern/browse_config.h"
#include "pattern/form_config.h"

#include <cstdint>
#include <functional>

void UCENJESPOLA_BROWSE();
void UNOSUCENJESPOLA();

namespace registers {

pattern::BrowseConfig firstNameList();
pattern::FormConfig firstNameForm();

// What the job did: the donors read, those whose sex it wrote, and those whose write failed.
struct SexFill {
    bool read = true; // false: the donors could not be read (the error is set)
    std::int32_t donors = 0;
    std::int32_t written = 0;
    std::int32_t failed = 0;
};

// Gives every donor without a sex the sex that the table pairs with the donor's first name
// (without leading and trailing blanks, in any letter case); a sex once set is never
// changed. `progress` is told after each donor: donors done so far and in all. The tables
// DAVATELJI and UCENJESPOLA are open on the calling thread.
SexFill fillDonorsSex(const std::function<void(std::int32_t done, std::int32_t all)>& progress);

} // namespace registers
