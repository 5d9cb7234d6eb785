#include "runtime/data/save_transaction.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/data/failure_kind.h"
#include "runtime/data/transaction.h"

#include <utility>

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

namespace {

// The failure as the thread's error: one that says it all is the error's text.
void leaveAsError(const rt::Failure& failure) {
    if (failure.saysItAll()) {
        rt::setFileSystemError({}, failure.step);
    } else {
        rt::setError(failure.code, failure.driverCode, failure.driverText);
    }
}

} // namespace

bool writeRetried(const std::vector<TableBase*>& tables, const std::function<rt::Status()>& check,
                  const std::function<bool()>& write, CheckCodes when) {
    bool first = when == CheckCodes::OnRetries;
    return writeRetried([&] {
        if (std::exchange(first, false)) {
            return write();
        }
        const rt::Status written = saveOnce(tables, [&]() -> rt::Status {
            if (rt::Status checked = check(); !checked) {
                return checked;
            }
            return write() ? rt::Status{} : rt::Failure::now();
        });
        if (!written) {
            leaveAsError(written.failure());
        }
        return written.ok();
    });
}

rt::Status runSave(const std::vector<TableBase*>& tables, const std::function<rt::Status()>& save,
                   std::chrono::milliseconds lockTimeout) {
    return retryMeetings([&]() -> rt::Status { return saveOnce(tables, save, lockTimeout); });
}

} // namespace rt::data
