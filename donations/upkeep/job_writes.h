#pragma once

// The writes of one batch job (a batch correction, a tidy-up job): each run again when it meets
// another save, each failure kept with the row it names, and the result's lines for the rows
// not written; a lost server ends the job's walk.
//
//   JobWrites writes;
//   everyDonorWhile([&] { if (writes.done(put, donorNamed(), "upis davatelja")) ++n;
//                         return !writes.stopped(); });
//   text = "Upisano " + number(n) + " ..." + writes.left("davatelja", "prvi");

#include "runtime/core/failure.h"
#include "runtime/data/save_transaction.h"
#include "runtime/data/table.h"
#include "services/messages/failed_writes.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace donations {

class JobWrites {
public:
    // Whether `write` was done; a failure is noted under `who` with `step` ("upis davatelja").
    bool done(const std::function<bool()>& write, std::string who, std::string_view step);
    // As done, for a write of codes read before it, which `check` reads again with a shared
    // lock, in a transaction over `tables` (rt::data::writeRetried with a check): a code gone
    // meanwhile is noted as the write's failure, in words.
    struct CodesChecked {
        std::vector<rt::data::TableBase*> tables;
        std::function<rt::Status()> check;
        rt::data::CheckCodes when;
    };
    bool done(const std::function<bool()>& write, std::string who, std::string_view step,
              const CodesChecked& codes);
    bool stopped() const { return failed_.serverLost(); }
    // The result's lines for the rows not written (`rows`: "davatelja", `first`: "prvi").
    std::string left(std::string_view rows, std::string_view first) const;

private:
    bool noted(bool written, std::string who, std::string_view step);

    services::FailedWrites failed_;
};

// The donor in the buffer as a failed write names him: "Horvat Ana (12)".
std::string donorNamed();

// The donation in the buffer as a failed write names it: "Horvat Ana, davanje 40".
std::string donationNamed();

} // namespace donations
