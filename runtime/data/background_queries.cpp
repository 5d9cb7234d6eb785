/*
 * Runs SQL statements on worker threads that each hold their own ODBC connection. submit queues a
 * job with a new ticket and starts a worker when more jobs wait than workers are idle. Workers
 * take jobs from the front of the queue and file each answer under its ticket. await blocks until
 * the answer for its ticket is present, then removes it. One mutex guards the queue, the answers,
 * the idle count and the stop flag; jobsWaiting_ wakes workers and answered_ wakes waiters.
 */
#include "runtime/data/background_queries.h"

#include "runtime/core/error.h"
#include "runtime/core/runtime_lock.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace rt::data {

namespace {

// The file error detail is preferred; the general error text is used only when that detail is
// empty.
std::string lastFailure() {
    const std::string detail = rt::fileError();
    return detail.empty() ? rt::errorText() : detail;
}

} // namespace

BackgroundQueries::BackgroundQueries(std::string connectionString, std::size_t workers)
    : connectionString_(std::move(connectionString)), workers_(std::max<std::size_t>(1, workers)) {}

BackgroundQueries::~BackgroundQueries() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Queued jobs are dropped under the lock so no worker takes another; a worker already
        // running a statement finishes it and then sees stopping_.
        jobs_.clear();
    }
    jobsWaiting_.notify_all();
    // The runtime lock is released while joining, so other threads can run while a worker finishes
    // its statement.
    const RuntimeUnlock unlock;
    for (auto& thread : threads_) {
        thread.join();
    }
}

std::size_t BackgroundQueries::submit(std::string text, std::vector<odbc::Parameter> parameters) {
    std::lock_guard lock(mutex_);
    const std::size_t ticket = nextTicket_++;
    jobs_.push_back(Job{ticket, std::move(text), std::move(parameters)});
    // A thread is started only when queued jobs outnumber idle workers and the limit allows it;
    // for example, with two idle workers and three queued jobs, a third thread starts if workers_
    // is at least 3.
    if (idle_ < jobs_.size() && threads_.size() < workers_) {
        try {
            threads_.emplace_back([this] { work(); });
        } catch (const std::system_error& e) {
            // No thread to spare: the statements wait for the workers there are; with none,
            // they are answered as failed at once.
            if (threads_.empty()) {
                for (Job& job : jobs_) {
                    // With no worker at all, every queued job, the new one included, gets a failed
                    // answer carrying the system error's text, so await on these tickets returns
                    // at once.
                    answers_.emplace(job.ticket, Answer{false, {}, e.what()});
                }
                jobs_.clear();
                return ticket;
            }
        }
    }
    // Wakes one idle worker if there is one; a newly started worker finds the job already queued
    // when it checks its wait condition.
    jobsWaiting_.notify_one();
    return ticket;
}

BackgroundQueries::Answer BackgroundQueries::await(std::size_t ticket) {
    const RuntimeUnlock unlock;
    std::unique_lock lock(mutex_);
    // The ticket must be one handed out and not yet awaited, because its answer is erased here
    // once taken.
    answered_.wait(lock, [&] { return answers_.contains(ticket); });
    Answer answer = std::move(answers_.at(ticket));
    answers_.erase(ticket);
    return answer;
}

bool BackgroundQueries::answered(std::size_t ticket) {
    const std::lock_guard lock(mutex_);
    return answers_.contains(ticket);
}

void BackgroundQueries::work() {
    // The connection is made on the worker, so that the caller goes on meanwhile; when it
    // cannot be made, every statement this worker takes fails with the reason.
    const auto connection = odbc::Connection::connect(connectionString_);
    // Computed once per worker: every job this worker takes fails with this reason when it has no
    // connection.
    const std::string connectFailure = connection ? std::string() : lastFailure();
    std::unique_lock lock(mutex_);
    for (;;) {
        // idle_ counts the workers blocked in this wait, and submit compares it with the queue
        // length.
        ++idle_;
        jobsWaiting_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        --idle_;
        if (stopping_) {
            return;
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // The statement runs without the mutex, so submit, await and the other workers go on
        // meanwhile.
        lock.unlock();
        Answer answer = run(connection, connectFailure, job);
        lock.lock();
        answers_.emplace(job.ticket, std::move(answer));
        // Several threads may be waiting for different tickets, so all of them are woken to check
        // their own.
        answered_.notify_all();
    }
}

BackgroundQueries::Answer
BackgroundQueries::run(const std::shared_ptr<odbc::Connection>& connection,
                       const std::string& failure, const Job& job) const {
    Answer answer;
    if (!connection) {
        answer.failure = failure;
        return answer;
    }
    odbc::Statement statement(connection);
    statement.fetchInBlocks();
    if (!statement.prepare(job.text) || !statement.execute(job.parameters)) {
        answer.failure = lastFailure();
        return answer;
    }
    odbc::Row row;
    bool failed = false;
    while (statement.fetch(row, failed)) {
        answer.rows.push_back(row);
    }
    if (failed) {
        // A failure during fetching discards the rows already read, so an answer is either ok with
        // every row or failed with none.
        answer.rows.clear();
        answer.failure = lastFailure();
        return answer;
    }
    answer.ok = true;
    return answer;
}

} // namespace rt::data
