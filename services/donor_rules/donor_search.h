#pragma once

// The donor search as other windows call it: what the user typed into a search text becomes a
// donor number (0 when none was chosen). The donor subsystem builds the search window and
// makes it known here:
//
//     shell::registerDonorSearch(ODABIRDAVATELJA);
//
// Until it does, the caller's user sees the window catalogue's "not available yet" message
// and the answer is 0.

#include <cstdint>
#include <functional>
#include <string_view>

namespace shell {

using DonorSearch = std::function<std::int32_t(std::string_view searchText)>;

void registerDonorSearch(DonorSearch search);

// Runs the registered search on the calling thread.
std::int32_t searchDonor(std::string_view searchText);

} // namespace shell
