#include "runtime/data/save_transaction.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/data/failure_kind.h"
#include "runtime/data/transaction.h"

namespace rt::data {

bool metAnotherSave(const rt::Failure& failure) {
    return metAnotherSave(failure.driverCode);
}

bool metAnotherSave(std::string_view driverCode) {
    return endsTransaction(classifyCode(driverCode));
}

rt::Status retryMeetings(const std::function<rt::Status()>& attempt) {
    const int attempts = inTransaction() ? 1 : saveAttempts;
    for (int made = 1;; ++made) {
        rt::Status outcome = attempt();
        if (!outcome && !metAnotherSave(outcome.failure())) {
            // A statement that met another save ended the transaction on the server, and what
            // ran after it failed for that (a row the rolled-back part had written is not as
            // written any more): the meeting is the failure.
            if (auto met = lastRollbackEndedByMeeting()) {
                met->step = outcome.failure().step;
                outcome = std::move(*met);
            }
        }
        if (outcome || made >= attempts || !metAnotherSave(outcome.failure())) {
            return outcome;
        }
        rt::clearError();
    }
}

bool writeRetried(const std::function<bool()>& write) {
    rt::Failure failed;
    const rt::Status written = retryMeetings([&]() -> rt::Status {
        if (write()) {
            return {};
        }
        failed = rt::Failure::now();
        return failed;
    });
    if (!written) {
        // What ran between the write and here may have changed the thread's error.
        rt::setError(failed.code, failed.driverCode, failed.driverText);
    }
    return written.ok();
}

rt::Status saveOnce(const std::vector<TableBase*>& tables, const std::function<rt::Status()>& save,
                    std::chrono::milliseconds lockTimeout) {
    if (!logout(lockTimeout, tables)) {
        return rt::Failure::now(rt::utf8ToCp1250("početak transakcije"));
    }
    const rt::Status saved = save();
    if (!saved) {
        rollback();
        return saved;
    }
    if (!commit()) {
        return rt::Failure::now(rt::utf8ToCp1250("potvrda upisa"));
    }
    return {};
}

rt::Status runSave(const std::vector<TableBase*>& tables, const std::function<rt::Status()>& save,
                   std::chrono::milliseconds lockTimeout) {
    return retryMeetings([&]() -> rt::Status { return saveOnce(tables, save, lockTimeout); });
}

} // namespace rt::data
