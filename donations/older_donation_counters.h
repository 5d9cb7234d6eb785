#pragma once

// The donor counters as the older donation form keeps them. A record marked "NE" (not
// refused) counts: an insert raises DA:BROJDAVANJA, a change moves it when the mark or the
// donor changes, and a delete lowers DA:BROJDARIVANJADO for a record dated on or before the
// cut-over day (a donation carried over from before the register) and DA:BROJDAVANJA for a
// later one. A record marked "DA" or left blank counts nowhere.

#include "donations/donation_save.h"

#include <cstdint>
#include <vector>

namespace donations {

// 18 December 2011.
inline constexpr std::int32_t cutOverDay = 77056;

std::vector<CounterMove> olderFormCounterMoves(DonationRequest request,
                                               const EvidencijaRecord& before,
                                               const EvidencijaRecord& after);

} // namespace donations
