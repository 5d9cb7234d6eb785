#pragma once

// The numbers of new rows in every table whose rows are numbered "highest + 1": donations,
// award rows, donors, drives, the code lists, users, invitation rows within their drive, the
// local files of label sheets and postcard coordinates.
//
// The highest number is read as the table stands now (TableBase::latestHighest): never from
// the snapshot of the thread's transaction, which would hide the rows that other workstations
// added since it began, and on the server with the rows that other workstations are adding in
// saves not committed yet, so that two saves at once seldom meet on a number and never wait
// for each other to find one. When two do meet, the add that comes second fails on the
// duplicate number; it takes the number after the highest as it stands then and tries again,
// until the row is added. A clash of the number is never the caller's to report.
//
//   services::RowNumbers numbers(EVIDENCIJA, "EVI:ID");
//   ... the new row in the EVIDENCIJA record buffer ...
//   if (!numbers.add()) { ... rt::errorCode(): the add's error ... }
//   ... EVIDENCIJA->ID holds the number the row took ...

#include "runtime/data/table.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

// Numbers tried by one add before it gives up: each one taken by another workstation between
// the read of the highest number and the add.
inline constexpr int numberAttempts = 1000;

class RowNumbers {
public:
    // `field`: the number field ("EVI:ID"); `among`: the fields within whose values the rows
    // are numbered (the drive of an invitation row), their values taken from the record buffer.
    RowNumbers(rt::data::TableBase& table, std::string_view field,
               const std::vector<std::string_view>& among = {});

    // The highest number as the table stands now, never below a number this object handed
    // out (0 for no row); nullopt with the error set when it cannot be read.
    std::optional<std::int64_t> highest();

    // For rows that one statement adds: the first of `count` numbers after the highest, which
    // this object hands out to nobody else. When the statement failed, `release` gives them
    // back unless numbers after them were handed out meanwhile.
    std::optional<std::int64_t> reserve(std::int64_t count);
    void release(std::int64_t first, std::int64_t last);

    // Adds the row in the table's record buffer under `proposed` when no row holds it (below
    // the highest too), else under the number after the highest. A number that another row
    // holds is replaced
    // by the one after the highest as it stands then and the add tried again, up to
    // numberAttempts times; the server's error says which key clashed. The buffer's number
    // field then holds the number the row took. False with the add's error when it failed for
    // another reason (40 at once when another unique key of the row is taken) or the highest
    // number could not be read.
    bool add(std::optional<std::int64_t> proposed = std::nullopt);

    // The number in the table's record buffer.
    std::int64_t number() const;

private:
    void setNumber(std::int64_t value);
    // After an add refused as a duplicate (the thread's error): whether the number clashed,
    // rather than another unique key; `highest` is the highest number as read after it.
    bool clashedOnNumber(std::int64_t candidate, std::int64_t highest) const;
    // Notes a number as handed out; the next number after the highest `read` and it.
    std::int64_t after(std::int64_t read, std::int64_t count);
    // The first number an add tries: `proposed` when it is free, else the one after the
    // `highest` read; nullopt with the error set when the check of a proposed number failed.
    std::optional<std::int64_t> firstCandidate(std::optional<std::int64_t> proposed,
                                               std::int64_t highest);

    rt::data::TableBase& table_;
    std::size_t field_;
    std::vector<std::size_t> among_;
    // Numbers handed out by this object: the stations of one program (the lanes of an import)
    // never take one number twice, whatever the server answered them.
    std::mutex mutex_;
    std::int64_t handedOut_ = 0;
};

} // namespace services
