/*
 * Runs each write of a batch job through rt::data::writeRetried, either plain or with a check of
 * codes over given tables. A write that fails is noted in FailedWrites under the row's name and
 * step. stopped follows that record's lost-server state, and left turns the notes into the
 * result's lines through writesLeft. donorNamed and donationNamed build those row names from the
 * current buffers.
 */
#include "donations/upkeep/job_writes.h"

#include "donations/register_walks.h"
#include "donations/upkeep/writes_left.h"
#include "runtime/core/failure.h"
#include "runtime/data/save_transaction.h"
#include "services/datamodel/datamodel_tables.h"

#include <utility>

namespace donations {

using namespace jobtexts;

// `who` is evaluated by the caller before the write runs, so it names the row as it stood before
// the put.
bool JobWrites::done(const std::function<bool()>& write, std::string who, std::string_view step) {
    return noted(rt::data::writeRetried(write), std::move(who), step);
}

bool JobWrites::done(const std::function<bool()>& write, std::string who, std::string_view step,
                     const CodesChecked& codes) {
    // The tables, the check and when to run it are passed on unchanged from the CodesChecked
    // value.
    return noted(rt::data::writeRetried(codes.tables, codes.check, write, codes.when),
                 std::move(who), step);
}

bool JobWrites::noted(bool written, std::string who, std::string_view step) {
    if (!written) {
        // Only a failed write is noted, with the failure taken right after the write returned and
        // its step converted to CP1250.
        failed_.note(std::move(who), rt::Failure::now(cp(step)));
    }
    return written;
}

std::string JobWrites::left(std::string_view rows, std::string_view first) const {
    return writesLeft(failed_, writing(), rows, first);
}

std::string donorNamed() {
    // Surname and name are trimmed, and the id goes in parentheses.
    return trimmed(DAVATELJI->PREZIME.view()) + " " + trimmed(DAVATELJI->IME.view()) + " (" +
           number(DAVATELJI->ID) + ")";
}

std::string donationNamed() {
    // The names come from the donation row's own PREZIME and IME fields, not from the donor
    // buffer.
    return trimmed(EVIDENCIJA->PREZIME.view()) + " " + trimmed(EVIDENCIJA->IME.view()) +
           ", davanje " + number(EVIDENCIJA->ID);
}

} // namespace donations
