// Which donor counter a save of the older donation form moves, by request, mark and date.
#include "donations/older_donation_counters.h"

#include <gtest/gtest.h>

namespace {

using donations::CounterMove;
using donations::DonationRequest;

// Builds a record from only a donor, a mark and a day, with SPOL always "Z"; the default day 81210
// is later than both 77056 and 77057, the days the delete cases compare.
EvidencijaRecord row(std::int32_t donor, const char* mark, std::int32_t day = 81210) {
    // Value-initialised, so any field not set below stays zero or empty.
    EvidencijaRecord r{};
    r.ID_DAVATELJA = donor;
    r.PRISTUPODBIJEN = mark;
    r.DATUM = day;
    r.SPOL = "Z";
    return r;
}

// "7+1" moves the donations recorded in the register, "7 carried-1" those carried over.
std::string moves(DonationRequest request, const EvidencijaRecord& before,
                  const EvidencijaRecord& after) {
    std::string out;
    // Only positive changes get an explicit "+", since std::to_string already writes the minus, so
    // donor 8 moved by -1 while carried over prints "8 carried-1".
    for (const CounterMove& m : donations::olderFormCounterMoves(request, before, after)) {
        out += (out.empty() ? "" : " ") + std::to_string(m.donor) +
               (m.carriedOver ? " carried" : "") + (m.change > 0 ? "+" : "") +
               std::to_string(m.change);
    }
    // Empty when no counter moves, which is what the cases with "" expect.
    return out;
}

TEST(OlderDonationCounters, MoveByMarkAndOnDeleteByTheCutOverDay) {
    // Stands for the missing before-record on inserts; being value-initialised, its donor is 0.
    const EvidencijaRecord none{};
    const struct {
        const char* what;
        DonationRequest request;
        EvidencijaRecord before;
        EvidencijaRecord after;
        const char* moves;
    } cases[] = {
        {"insert NE", DonationRequest::Insert, none, row(7, "NE"), "7+1"},
        {"insert NE before the cut-over day", DonationRequest::Insert, none, row(7, "NE", 70000),
         "7+1"},
        {"insert DA", DonationRequest::Insert, none, row(7, "DA"), ""},
        {"insert blank", DonationRequest::Insert, none, row(7, ""), ""},
        {"change NE to DA", DonationRequest::Change, row(7, "NE"), row(7, "DA"), "7-1"},
        {"change DA to NE", DonationRequest::Change, row(7, "DA"), row(7, "NE"), "7+1"},
        {"change blank to NE", DonationRequest::Change, row(7, ""), row(7, "NE"), "7+1"},
        {"change blank to DA", DonationRequest::Change, row(7, ""), row(7, "DA"), ""},
        {"change keeps the mark, new date", DonationRequest::Change, row(7, "NE"),
         row(7, "NE", 70000), ""},
        {"change to another donor", DonationRequest::Change, row(7, "NE"), row(8, "NE"), "7-1 8+1"},
        {"delete NE on the cut-over day", DonationRequest::Delete, row(7, "NE", 77056),
         row(7, "NE", 77056), "7 carried-1"},
        {"delete NE the day after", DonationRequest::Delete, row(7, "NE", 77057),
         row(7, "NE", 77057), "7-1"},
        {"delete DA", DonationRequest::Delete, row(7, "DA"), row(7, "DA"), ""},
        {"delete blank", DonationRequest::Delete, row(7, "", 70000), row(7, "", 70000), ""},
        {"no donor", DonationRequest::Insert, none, row(0, "NE"), ""},
    };
    // Each case runs on its own, and the streamed description names whichever one fails.
    for (const auto& c : cases) {
        EXPECT_EQ(moves(c.request, c.before, c.after), c.moves) << c.what;
    }
}

} // namespace
