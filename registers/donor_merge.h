#pragma once

// SPOJIDAVATELJE: the merge of a donor entered twice into the donor that stays. In one
// transaction on the window's own connection (so on the database that the settings name):
// the first donor takes the donations of both (its carried-over count joins its recorded
// count, and the second donor's counts are moved, not copied: the second keeps 0), the
// second donor's donation rows move to the first, and every award of the second that is due
// ("NE") or received ("DA") is written into the first donor's row of the same category. The
// second donor's row and award rows stay, to be deleted by hand. Merging the same pair
// again therefore adds nothing.
//
// Returns true when the merge was stored. A failure rolls everything back and is then shown:
// nothing merged, what failed (the donor that does not exist, or the write and the server's
// own reason).

#include <cstdint>

namespace registers {

bool SPOJIDAVATELJE(std::int32_t first, std::int32_t second);

} // namespace registers
