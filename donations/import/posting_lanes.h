#pragma once

// Posting a long list on two connections at once. The rows go in batches (see
// import_posting_batch.h), handed out in their order to two lanes: the calling thread and a
// thread of its own, each with its own connection and record buffers. While the server works
// on the statements of one lane, the other lane reads its donors, composes its rows or waits
// for the server in turn, so that the program's work and the server's overlap.
//
// The outcome is the one of posting the batches one after the other:
// - a batch starts only when every earlier batch that names one of its donors has ended, so a
//   donor's rows are posted in the order of the list and the two lanes never wait for each
//   other's locks;
// - the numbers of the donations come from one services::RowNumbers, each batch's kept before
//   its insert;
// - the outcomes are added up in the order of the batches.
//
// Only the calling thread calls `step` (what it reports to belongs to that thread): for its own
// rows as it posts them, and for the rows of the other lane's batches once they have ended.
// When `step` answers false, both lanes stop after the row in hand and no batch starts after.
// A list of one batch, or a thread or connection that cannot be had, is posted on the calling
// thread alone.
//
// DAVATELJI, EVIDENCIJA, EVIDENCIJAPRIZNANJA, KATPRIZNANJA, DAVALISTA and QXSELECT must be open
// on the calling thread; the other lane opens its own.

#include "donations/import/posting.h"
#include "services/donor_rules/ban_months.h"
#include "services/donor_rules/row_numbers.h"

#include <vector>

namespace donations {

// `ban`: the months of the donation ban, read before the posting began.
PostingOutcome postInBatches(const std::vector<PodcsvRecord>& rows, services::RowNumbers& numbers,
                             const services::BanMonths& ban, const ReadStep& step);

} // namespace donations
