#pragma once

// A record of the statements sent to the server, for a test that holds a window or routine to
// the statements it sends (a header click that sends one SELECT, not five). While a log lives,
// every statement executed through odbc.h on any thread is appended to it, with its text as
// sent (parameters as "?") and the values of its parameters; with no log alive, nothing is
// kept.
//
//   rt::data::odbc::StatementLog log;
//   ... the action ...
//   EXPECT_EQ(log.statements().size(), 1u);

#include "runtime/data/odbc/api.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace rt::data::odbc {

class StatementLog {
public:
    StatementLog();
    ~StatementLog();
    StatementLog(const StatementLog&) = delete;
    StatementLog& operator=(const StatementLog&) = delete;

    // The statements sent since the log began, oldest first.
    std::vector<std::string> statements() const;
    // The values each of them was executed with, in the same order (none for a statement
    // sent as text alone; the first set of an array execution).
    std::vector<std::vector<Parameter>> parameters() const;
    // Forgets what was kept so far.
    void clear();

    // Called by the ODBC layer for each statement it executes.
    static void note(std::string_view sql, const std::vector<Parameter>& parameters = {});

private:
    mutable std::mutex mutex_;
    std::vector<std::string> statements_;
    std::vector<std::vector<Parameter>> parameters_;
};

} // namespace rt::data::odbc
