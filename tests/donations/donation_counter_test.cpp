// Which donor counters a save of the donation form moves, by request and refusal mark.
#include "donations/donation_save.h"

#include <gtest/gtest.h>

namespace {

using donations::CounterMove;
using donations::DonationRequest;

// Builds donation rows from a donor number and a refusal mark, runs them through
// donations::counterMoves for an insert, change or delete request, and compares the resulting
// moves, written as text, with the expected ones. A table of cases covers new, remarked,
// reassigned and deleted donations, and a second test checks which marks countedDonation treats as
// counted.
EvidencijaRecord row(std::int32_t donor, const char* mark) {
    EvidencijaRecord r{};
    r.ID_DAVATELJA = donor;
    r.PRISTUPODBIJEN = mark;
    r.SPOL = "M";
    return r;
}

// Writes each move as donor and signed change, separated by spaces, so donor 7 down one and donor
// 8 up one give "7-1 8+1". No moves give an empty string.
std::string moves(DonationRequest request, const EvidencijaRecord& before,
                  const EvidencijaRecord& after) {
    std::string out;
    for (const CounterMove& m : donations::counterMoves(request, before, after)) {
        out += (out.empty() ? "" : " ") + std::to_string(m.donor) + (m.change > 0 ? "+" : "") +
               std::to_string(m.change);
    }
    return out;
}

// what names the case in a failure message; moves is the expected text from moves().
struct Case {
    const char* what;
    DonationRequest request;
    EvidencijaRecord before;
    EvidencijaRecord after;
    const char* moves;
};

TEST(DonationCounters, MoveOnlyForDonationsThatCount) {
    // Value-initialized, it stands for the missing earlier row of an insert.
    const EvidencijaRecord none{};
    // Refused rows move nothing in any request, and donor 0 moves nothing even when counted.
    const Case cases[] = {
        {"new donation", DonationRequest::Insert, none, row(7, "NE"), "7+1"},
        {"new refused donation", DonationRequest::Insert, none, row(7, "DA"), ""},
        {"mark NE to DA", DonationRequest::Change, row(7, "NE"), row(7, "DA"), "7-1"},
        {"mark DA to NE", DonationRequest::Change, row(7, "DA"), row(7, "NE"), "7+1"},
        {"mark unchanged", DonationRequest::Change, row(7, "NE"), row(7, "NE"), ""},
        {"refused, unchanged", DonationRequest::Change, row(7, "DA"), row(7, "DA"), ""},
        {"donation moved to another donor", DonationRequest::Change, row(7, "NE"), row(8, "NE"),
         "7-1 8+1"},
        {"refused donation moved to another donor", DonationRequest::Change, row(7, "DA"),
         row(8, "DA"), ""},
        {"delete of a counted donation", DonationRequest::Delete, row(7, "NE"), row(7, "NE"),
         "7-1"},
        {"delete of a refused donation", DonationRequest::Delete, row(7, "DA"), row(7, "DA"), ""},
        {"no donor", DonationRequest::Insert, none, row(0, "NE"), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(moves(c.request, c.before, c.after), c.moves) << c.what;
    }
}

TEST(DonationCounters, OnlyTheMarkDaIsARefusal) {
    EXPECT_TRUE(donations::countedDonation("NE"));
    // Blanks still count, so only the exact mark DA is a refusal.
    EXPECT_TRUE(donations::countedDonation("  "));
    EXPECT_FALSE(donations::countedDonation("DA"));
}

} // namespace
