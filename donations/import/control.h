#pragma once

// The control pass over the staged rows ("3. Kontrola"): every row gets the error code and
// text of its last failing check (1 no donor, 2 no sex, 3 no settlement, 4 no donation site,
// 5 no drive, 6 a total that cannot be posted, 7 a "Dao krv" neither DA nor NE, 8 a date that
// could not be read or a birth date after today; 0 none). A row without a sex takes the sex of
// its first name from the first-name-to-sex table. The pass tests the numbers that reading, the
// completion steps and the row form left in the rows; it searches for nothing else.
//
// DAVATELJI, UCENJESPOLA and the staging file must be open on the calling thread.

#include "donations/import/reading.h"

#include <cstdint>
#include <string>

namespace donations {

struct ControlOutcome {
    int rows = 0;   // rows tested
    int faulty = 0; // rows with an error code
    bool cancelled = false;
    // The checks of a row could not reach the database server: the pass stopped there, and
    // that row stays as it was.
    bool serverLost = false;
    // The posting may follow: every row passed and there is at least one.
    bool clean() const { return !cancelled && !serverLost && rows > 0 && faulty == 0; }
};

ControlOutcome controlStagedRows(const ReadStep& step);

// The colour of a row's text for its error code (none for 0).
std::int32_t errorColour(std::uint8_t code);

struct StagingTotals {
    int rows = 0;
    int correct = 0;
    int faulty = 0;
};
StagingTotals stagingTotals();

} // namespace donations
