/*
 * Builds the tail that a job's result message gets for its failed writes. The tail has one
 * bar-prefixed part for rows known not done, one for rows whose outcome is not known, and a
 * closing note when the server was lost. deleting and writing supply the two titles in the
 * program's code page.
 */
#include "donations/upkeep/writes_left.h"

#include "donations/register_walks.h"

namespace donations {

using namespace jobtexts;

WritesLeftTitles deleting() {
    return {cp("Nije obrisano "), cp("Nije poznato je li obrisano: ")};
}

WritesLeftTitles writing() {
    return {cp("Nije upisano "), cp("Nije poznato je li upisano: ")};
}

std::string writesLeft(const services::FailedWrites& failed, const WritesLeftTitles& titles,
                       std::string_view rows, std::string_view first) {
    std::string text;
    const auto part = [&](const std::string& title, const services::FailedWrites::Part& left) {
        // A part with a zero count adds nothing. A non-zero count names the first noted row, for
        // example "|Nije obrisano 2 davatelja; prvi: <who>, <why>".
        if (left.count == 0) {
            return;
        }
        const auto& row = left.first.front();
        text += "|" + title + number(left.count) + " " + std::string(rows) + "; " +
                std::string(first) + ": " + row.who + ", " + row.why.sentence();
    };
    part(titles.notDone, failed.notDone());
    part(titles.notKnown, failed.notKnown());
    if (failed.serverLost()) {
        text += cp("|Nema veze s bazom podataka; ostali podaci nisu pregledani.");
    }
    return text;
}

} // namespace donations
