#pragma once

// A record of the statements sent to the server, for a test that holds a window or routine to
// the statements it sends (a header click that sends one SELECT, not five). While a log lives,
// every statement executed through odbc.h on any thread is appended to it, with its text as
// sent (parameters as "?"); with no log alive, nothing is kept.
//
//   rt::data::odbc::StatementLog log;
//   ... the action ...
//   EXPECT_EQ(log.statements().size(), 1u);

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
    // Forgets what was kept so far.
    void clear();

    // Called by the ODBC layer for each statement it executes.
    static void note(std::string_view sql);

private:
    mutable std::mutex mutex_;
    std::vector<std::string> statements_;
};

} // namespace rt::data::odbc
