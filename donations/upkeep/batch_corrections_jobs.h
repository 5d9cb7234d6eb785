#pragma once

// The batch corrections of the window "Dodatne korekcije" (DODATNEKOREKCIJE): nine jobs that
// rewrite donor counters, ban dates, award rows, place names, e-mail addresses, donation dates
// and the running numbers of donations across the whole register. Each answers its result
// message, such as "Poništeno 12 davatelja", followed by the rows it could not write and why
// (their count and the first of them, those whose outcome is not known apart); a job stops at a
// lost server. Where a job tells a row of its own at once (a donor without a sex, an award row
// not written), it still does.
//
// The jobs work on the thread's record buffers of DAVATELJI, EVIDENCIJA, EVIDENCIJAPRIZNANJA,
// KATPRIZNANJA and NASELJA, which the caller opens. Only writes that succeed are counted.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace donations {

// How far a job has come: rows done (L:X) of rows expected (L:Y) and the bar (L:PROGRES).
struct BatchProgress {
    std::int32_t done = 0;
    std::int32_t expected = 0;
    std::int32_t percent = 0;
    std::function<void()> redisplay = [] {};

    void step() {
        ++done;
        percent = expected > 0 ? static_cast<std::int32_t>(std::int64_t{done} * 100 / expected) : 0;
        redisplay();
    }
};

// Jobs 1 to 9 in the order of the window's buttons.
std::string runBatchCorrection(int job, BatchProgress& progress);

// The day, 100 years earlier, of a donation date typed in the wrong century (29 February of a
// year that the earlier one lacks becomes 1 March).
std::int32_t centuryEarlier(std::int32_t day);

// The running number of the donation `index` places older than the newest (0) of a donor
// with `total` donations; never below 0.
std::uint16_t runningNumber(std::int32_t total, std::size_t index);

} // namespace donations
