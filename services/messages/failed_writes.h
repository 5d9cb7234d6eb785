#pragma once

// The writes of a batch (the rows of a fill, the deletes of a tidy-up job) that failed, kept in
// two parts: those known not done, and those whose reply was lost while the server could not be
// asked what became of them (rt::data::outcomeUnknown), which may be done and so are told as
// not known, never as not done. Each part keeps its count and its first rows with the reason.
// A failure that says the server cannot be reached is noted too: a batch stops there, as every
// write after it would fail the same way.
//
//   services::FailedWrites failed;
//   for (...) { if (!TABLE.add()) failed.note(who); if (failed.serverLost()) break; }
//   text = FailedWrites::listed("Pozivi koji nisu upisani", failed.notDone());

#include "runtime/core/failure.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace services {

class FailedWrites {
public:
    struct Row {
        std::string who;
        rt::Failure why;
    };
    struct Part {
        int count = 0;
        std::vector<Row> first; // the first `shown` rows
    };

    static constexpr std::size_t shown = 5;

    // Notes the row named `who` whose write failed; without a failure, the thread's error.
    void note(std::string who);
    void note(std::string who, rt::Failure why);

    const Part& notDone() const { return notDone_; }
    const Part& notKnown() const { return notKnown_; }
    bool empty() const { return notDone_.count == 0 && notKnown_.count == 0; }

    // Whether a failure said that the server cannot be reached (a lost reply included), and
    // the first such failure's reason.
    bool serverLost() const { return serverLost_; }
    const std::string& serverLostReason() const { return serverLostReason_; }

    // "<title>: N", a line "who: why" per row kept, "… i još M" for the rest; empty for a part
    // without rows.
    static std::string listed(std::string_view title, const Part& part);

private:
    Part notDone_;
    Part notKnown_;
    bool serverLost_ = false;
    std::string serverLostReason_;
};

} // namespace services
