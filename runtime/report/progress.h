#pragma once

// The progress of a long report: how much of it is done as a percentage, and the user's
// wish to cancel it. The report's code advances it; a progress window shows percent() and
// text() and calls cancel() from its cancel button. Safe to share between threads.

#include <atomic>
#include <string>
#include <string_view>

namespace rt::report {

// The caption of a progress window while a report is generated.
inline constexpr std::string_view progressCaption = "Generating Report";

class Progress {
public:
    // `total` is the count that makes 100 percent; below 1 counts as 1.
    explicit Progress(long long total = 100) noexcept;

    void setTotal(long long total) noexcept;
    long long total() const noexcept { return total_.load(); }

    // Sets how much is done; true when the percentage changed with it.
    bool setDone(long long done) noexcept;

    // Adds to what is done; true when the percentage changed with it.
    bool advance(long long count = 1) noexcept;

    long long done() const noexcept { return done_.load(); }

    // done x 100 / total as a whole number, within 0 .. 100.
    int percent() const noexcept { return percent_.load(); }

    // "0% Completed" until the percentage first changes; then the percentage right-aligned
    // in three characters followed by "% Completed" (" 40% Completed", "100% Completed").
    std::string text() const;

    void cancel() noexcept { cancelled_.store(true); }
    bool cancelled() const noexcept { return cancelled_.load(); }

private:
    bool update() noexcept;

    std::atomic<long long> total_;
    std::atomic<long long> done_{0};
    std::atomic<int> percent_{0};
    std::atomic<bool> changed_{false};
    std::atomic<bool> cancelled_{false};
};

} // namespace rt::report
