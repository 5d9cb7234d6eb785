/*
 * Turns one request on a donation record into the older form's donor counter moves by comparing
 * the record before and after. Moves for the same donor and counter are merged, and moves that
 * cancel out are dropped. A change that keeps the donor and the "NE" mark gives -1 and +1 for one
 * donor, which sum to 0 and are removed. A change from donor 7 to donor 9 gives -1 for 7 and +1
 * for 9.
 */
#include "donations/older_donation_counters.h"

#include "runtime/core/text.h"

#include <algorithm>

namespace donations {

namespace {

bool counts(const EvidencijaRecord& row) {
    return rt::clip(row.PRISTUPODBIJEN.view()) == "NE";
}

} // namespace

std::vector<CounterMove> olderFormCounterMoves(DonationRequest request,
                                               const EvidencijaRecord& before,
                                               const EvidencijaRecord& after) {
    std::vector<CounterMove> moves;
    const auto move = [&](const EvidencijaRecord& row, int change, bool carriedOver) {
        // A record without a donor number moves nothing.
        if (row.ID_DAVATELJA == 0) {
            return;
        }
        const auto found = std::find_if(moves.begin(), moves.end(), [&](const CounterMove& m) {
            return m.donor == row.ID_DAVATELJA && m.carriedOver == carriedOver;
        });
        if (found != moves.end()) {
            found->change += change;
        } else {
            moves.push_back({row.ID_DAVATELJA, change, std::string(row.SPOL.view()), carriedOver});
        }
    };
    switch (request) {
    case DonationRequest::Insert:
        if (counts(after)) {
            move(after, +1, false);
        }
        break;
    case DonationRequest::Change:
        if (counts(before)) {
            move(before, -1, false);
        }
        if (counts(after)) {
            move(after, +1, false);
        }
        break;
    case DonationRequest::Delete:
        if (counts(before)) {
            move(before, -1, before.DATUM <= cutOverDay);
        }
        break;
    }
    std::erase_if(moves, [](const CounterMove& m) { return m.change == 0; });
    return moves;
}

} // namespace donations
