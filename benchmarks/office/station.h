#pragma once

// One workstation of the office benchmark: a process of its own that runs the program vomar on
// the headless backend (as the scenario runner plays it), logs in, opens the donations of the
// drive and, once its parent says "go", enters one donation after another through the
// donation form as a clerk does: "Unos", the donor's number into the search, "Trazi",
// "Potvrda". A message on a save is answered with its default button; a form that stays open
// after it was not saved, and the clerk gives it up with "Odustani".

#include <map>
#include <string>
#include <vector>

namespace office {

// The donors a workstation enters, one donation each, in order; it stops early when its parent
// says "stop".
struct StationOrders {
    int firstDonor = 1;
    int donors = 0;
    int drive = 1; // the number of the drive, chosen in the drive list
};

// What a workstation tells its parent when it is done.
struct StationReport {
    int saved = 0;
    int failed = 0;
    int messages = 0; // the messages shown on a save
    std::string firstMessage;
    std::vector<int> failedDonors; // the donors whose save the clerk was told had failed
    // Why saves failed: the last message the clerk read on each failed save ("" when none), and
    // how many saves ended with it.
    std::map<std::string, int> failureReasons;

    std::string toLine() const;
    static StationReport fromLine(const std::string& line);
    void add(const StationReport& other);
};

// The workstation's process: says "ready" at the drive's window (or "failed"), waits for "go",
// saves, and ends with its report's line. Never returns.
[[noreturn]] void runStation(const StationOrders& orders, int toParent, int fromParent);

} // namespace office
