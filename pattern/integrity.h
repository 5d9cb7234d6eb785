#pragma once

// The referential-integrity procedures of one table, as a form calls them: the snapshot of
// the row's key before the user edits it (`RISNAP:`), the change (`RIUPDATE:`, with the flag
// that marks a call from a form) and the delete (`RIDELETE:`).
//
// update answers 0 when the row was written (its children followed), 1 when it failed (a
// message has been shown, nothing is stored), 2 when another workstation had changed the row
// (a message has been shown and the stored row stands in the record buffer), 3 when another
// workstation had deleted the row (a message has been shown; the form closes), 4 when a code
// the row names no longer names a row (a message has been shown; the typed row stays in the
// record buffer); remove answers
// 0 when the row is deleted and 1 when not (a message has been shown).

#include <cstdint>
#include <functional>

namespace pattern {

struct IntegrityProcedures {
    std::function<void()> snapshot{};
    std::function<std::int32_t(std::uint8_t fromForm)> update{};
    std::function<std::int32_t()> remove{};
};

} // namespace pattern
