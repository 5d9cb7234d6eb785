// Statements that run on connections of their own while the calling thread goes on.
//
// Each statement goes to the first free worker thread; a worker makes its own connection with
// the connection string given and runs one statement after another on it. The workers never
// take the runtime lock: they touch nothing but their own connection, the statements handed
// to them and the answers they leave. A thread that waits for an answer releases the runtime
// lock meanwhile.
#pragma once

#include "runtime/data/odbc/api.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rt::data {

class BackgroundQueries {
public:
    struct Answer {
        bool ok = false;
        std::vector<odbc::Row> rows; // the result's rows, every cell as text
        std::string failure;         // the server's or driver's text when not ok
    };

    // At most `workers` connections (at least one), made as statements arrive and no worker
    // is free.
    BackgroundQueries(std::string connectionString, std::size_t workers);
    // Statements not started are dropped; one being run is waited for.
    ~BackgroundQueries();
    BackgroundQueries(const BackgroundQueries&) = delete;
    BackgroundQueries& operator=(const BackgroundQueries&) = delete;

    // Hands a statement over; the number to ask for its answer with.
    std::size_t submit(std::string text, std::vector<odbc::Parameter> parameters);
    // Waits for the answer of a statement handed over and not answered before.
    Answer await(std::size_t ticket);
    // Whether that answer has come (await then returns at once).
    bool answered(std::size_t ticket);

private:
    struct Job {
        std::size_t ticket = 0;
        std::string text;
        std::vector<odbc::Parameter> parameters;
    };

    void work();
    Answer run(const std::shared_ptr<odbc::Connection>& connection, const std::string& failure,
               const Job& job) const;

    const std::string connectionString_;
    const std::size_t workers_;
    std::mutex mutex_;
    std::condition_variable jobsWaiting_;
    std::condition_variable answered_;
    std::deque<Job> jobs_;
    std::map<std::size_t, Answer> answers_;
    std::size_t nextTicket_ = 0;
    std::size_t idle_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace rt::data
