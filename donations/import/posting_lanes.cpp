#include "donations/import/posting_lanes.h"

#include "donations/import/posting_batch.h"
#include "donations/import/posting_row.h"
#include "runtime/core/runtime_lock.h"
#include "runtime/core/thread.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/history/history_session.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>

namespace donations {

namespace {

struct Slot {
    std::size_t first = 0;
    std::size_t last = 0;
    std::set<std::int32_t> donors;
    bool ended = false;
    PostingOutcome outcome;
};

bool shareADonor(const std::set<std::int32_t>& a, const std::set<std::int32_t>& b) {
    auto i = a.begin();
    auto j = b.begin();
    while (i != a.end() && j != b.end()) {
        if (*i == *j) {
            return true;
        }
        if (*i < *j) {
            ++i;
        } else {
            ++j;
        }
    }
    return false;
}

std::size_t rowsHandled(const PostingOutcome& outcome) {
    return static_cast<std::size_t>(outcome.posted + outcome.skipped) + outcome.failures.size() +
           outcome.unknown.size();
}

void addUp(PostingOutcome& total, PostingOutcome&& part) {
    total.posted += part.posted;
    total.awarded += part.awarded;
    total.skipped += part.skipped;
    total.cancelled = total.cancelled || part.cancelled;
    if (part.serverLost && !total.serverLost) {
        total.serverLost = true;
        total.serverLostReason = std::move(part.serverLostReason);
    }
    std::move(part.failures.begin(), part.failures.end(), std::back_inserter(total.failures));
    std::move(part.unknown.begin(), part.unknown.end(), std::back_inserter(total.unknown));
    std::move(part.notices.begin(), part.notices.end(), std::back_inserter(total.notices));
}

const std::initializer_list<rt::data::TableBase*>& postingTables() {
    static const std::initializer_list<rt::data::TableBase*> tables{
        &DAVATELJI, &EVIDENCIJA, &EVIDENCIJAPRIZNANJA, &KATPRIZNANJA, &DAVALISTA, &QXSELECT};
    return tables;
}

// Shared by the two lanes. Everything here is touched under `mutex_` or by the calling thread
// alone; the lanes hold the runtime lock while they run, so the rows (read only) need no lock
// of their own.
class Lanes {
public:
    Lanes(const std::vector<PodcsvRecord>& rows, services::RowNumbers& numbers,
          const services::BanMonths& ban, const ReadStep& step)
        : rows_(rows), numbers_(numbers), ban_(ban), step_(step) {
        for (std::size_t first = 0; first < rows.size(); first += postingBatchRows) {
            Slot slot;
            slot.first = first;
            slot.last = std::min(rows.size(), first + postingBatchRows);
            for (std::size_t i = slot.first; i < slot.last; ++i) {
                if (rows[i].IDDAVATELJA != 0) {
                    slot.donors.insert(rows[i].IDDAVATELJA);
                }
            }
            slots_.push_back(std::move(slot));
        }
    }
    Lanes(const Lanes&) = delete;
    Lanes& operator=(const Lanes&) = delete;

    PostingOutcome run() {
        // Both lanes take numbers from numbers_, which never hands one number out twice; when
        // the highest number cannot be read, each batch fails as it would alone.
        if (slots_.size() > 1 && numbers_.highest()) {
            startOtherLane();
        }
        lane(true);
        waitForOtherLane();
        if (!stopped()) {
            // The steps for the other lane's last batches.
            stepOwed();
        }
        PostingOutcome total;
        for (Slot& slot : slots_) {
            addUp(total, std::move(slot.outcome));
        }
        return total;
    }

private:
    void startOtherLane() {
        try {
            // The thread runs only once this one waits (it holds the runtime lock).
            rt::startThread([this] { otherLane(); }, rt::minimumProcedureStack);
            const std::lock_guard lock(mutex_);
            otherRunning_ = true;
        } catch (const std::system_error&) {
            // The calling thread posts every batch.
        }
    }

    void otherLane() {
        std::vector<rt::data::TableBase*> opened;
        bool open = !everyBatchHandedOut();
        for (rt::data::TableBase* table : postingTables()) {
            open = open && table->open();
            if (open) {
                opened.push_back(table);
            }
        }
        if (open) {
            lane(false);
        }
        for (rt::data::TableBase* table : opened) {
            table->close();
        }
        // Told under the mutex: once it is released the calling thread may end the posting,
        // and this thread touches nothing of it after.
        const std::lock_guard lock(mutex_);
        otherRunning_ = false;
        changed_.notify_all();
    }

    void waitForOtherLane() {
        const rt::RuntimeUnlock unlock;
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !otherRunning_; });
    }

    void lane(bool calling) {
        // Every row the posting writes is kept in the history as the import's, on either lane.
        const services::HistoryReason reason(QXSELECT, importReason);
        PostingLookups lookups(ban_);
        const ReadStep laneStep = calling ? ReadStep([this] { return callingStep(); })
                                          : ReadStep([this] { return !stopped(); });
        for (;;) {
            std::size_t k = 0;
            {
                const std::lock_guard lock(mutex_);
                if (stopped_ || next_ == slots_.size()) {
                    return;
                }
                k = next_++;
            }
            waitForEarlierBatches(k);
            PostingOutcome outcome;
            if (stopped()) {
                outcome.cancelled = true;
            } else {
                postBatch(rows_, slots_[k].first, slots_[k].last, numbers_, lookups, laneStep,
                          outcome);
            }
            const std::lock_guard lock(mutex_);
            if (!calling) {
                owedSteps_ += rowsHandled(outcome);
            }
            stopped_ = stopped_ || outcome.cancelled;
            slots_[k].outcome = std::move(outcome);
            slots_[k].ended = true;
            changed_.notify_all();
        }
    }

    // Until every earlier batch that names one of batch k's donors has ended. The earlier
    // batches are all handed out and wait only for ones before them, so this ends.
    void waitForEarlierBatches(std::size_t k) {
        const auto blocked = [this, k] {
            for (std::size_t j = 0; j < k; ++j) {
                if (!slots_[j].ended && shareADonor(slots_[j].donors, slots_[k].donors)) {
                    return true;
                }
            }
            return false;
        };
        {
            const std::lock_guard lock(mutex_);
            if (!blocked()) {
                return;
            }
        }
        const rt::RuntimeUnlock unlock;
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&blocked] { return !blocked(); });
    }

    bool everyBatchHandedOut() {
        const std::lock_guard lock(mutex_);
        return stopped_ || next_ == slots_.size();
    }

    bool stopped() {
        const std::lock_guard lock(mutex_);
        return stopped_;
    }

    void stop() {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
    }

    // The calling lane's step after each of its rows: first the steps owed for the other
    // lane's rows, then its own.
    bool callingStep() { return stepOwed() && stepOnce(); }

    bool stepOwed() {
        std::size_t owed = 0;
        {
            const std::lock_guard lock(mutex_);
            owed = std::exchange(owedSteps_, 0);
        }
        for (std::size_t i = 0; i < owed; ++i) {
            if (!stepOnce()) {
                return false;
            }
        }
        return true;
    }

    bool stepOnce() {
        if (step_ && !step_()) {
            stop();
            return false;
        }
        return true;
    }

    const std::vector<PodcsvRecord>& rows_;
    services::RowNumbers& numbers_;
    const services::BanMonths& ban_;
    const ReadStep& step_;
    std::vector<Slot> slots_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t next_ = 0;
    std::size_t owedSteps_ = 0;
    bool stopped_ = false;
    bool otherRunning_ = false;
};

} // namespace

PostingOutcome postInBatches(const std::vector<PodcsvRecord>& rows, services::RowNumbers& numbers,
                             const services::BanMonths& ban, const ReadStep& step) {
    // The lanes take turns under the runtime lock; a caller that does not hold it (a test, a
    // tool) takes it here.
    const rt::RuntimeLock lock;
    Lanes lanes(rows, numbers, ban, step);
    return lanes.run();
}

} // namespace donations
