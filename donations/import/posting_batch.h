#pragma once

// Posting staged rows many at a time: the donors of a batch of rows are read (and locked) in
// one statement, the rows already recorded in another, the rows are composed one after the
// other as the row-by-row posting would (a donor named twice sees the first row's change),
// and the donations, the donors and the award rows are written with one statement each in a
// single transaction. A batch that meets another save (a deadlock, a lock wait) is rolled back
// and runs again whole (rt::data::retryMeetings). When any statement of a batch fails
// otherwise, the whole batch is rolled back and its rows are posted one by one, each in a
// transaction of its own, so that a row that fails is reported as it always was and the others are
// posted.

#include "donations/import/posting.h"
#include "donations/import/posting_row.h"
#include "services/donor_rules/row_numbers.h"

#include <cstddef>
#include <vector>

namespace donations {

// Rows of one batch: the statements stay well below the server's limit of bound values.
inline constexpr std::size_t postingBatchRows = 500;

// Posts rows[first, last) in their order into `outcome`. `step` is called after each row;
// when it answers false, the posting stops after that row and `outcome.cancelled` is set.
void postBatch(const std::vector<PodcsvRecord>& rows, std::size_t first, std::size_t last,
               services::RowNumbers& numbers, PostingLookups& lookups, const ReadStep& step,
               PostingOutcome& outcome);

} // namespace donations
