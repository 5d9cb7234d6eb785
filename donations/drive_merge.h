#pragma once

// The merge of two blood drives: the donations of the second drive move to the first, in one
// transaction. A donation whose donor already gave blood at the first drive cannot move (a
// donor has one donation per drive); it stays with the second drive and is reported by name.

#include "runtime/core/failure.h"

#include <cstdint>
#include <string>
#include <vector>

namespace donations {

struct DriveMergeOutcome {
    enum class Result : std::uint8_t {
        Done,    // committed (possibly with rows that stayed)
        Refused, // not two different drives: nothing done
        Failed,  // the database refused: rolled back, nothing moved
    } result = Result::Refused;
    std::int64_t moved = 0;
    // The donations that stayed with the second drive: "id - surname name".
    std::vector<std::string> stayed;
    std::string error;   // Failed: the database's error text
    rt::Failure failure; // Failed: what ended the merge (a lost server is told as such)
};

// Moves the donations of drive `second` to drive `first` on the calling thread's connection.
// EVIDENCIJA and QXSELECT must be open on the thread.
DriveMergeOutcome mergeDrives(std::int32_t first, std::int32_t second);

// The text that reports an outcome to the user (cp1250).
std::string mergeReport(const DriveMergeOutcome& outcome);

} // namespace donations
