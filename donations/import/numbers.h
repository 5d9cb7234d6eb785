#pragma once

// New numbers of the rows that the import adds to the register (drives, sites, settlements,
// donors, donations, award rows): the highest number + 1. Another workstation may take that
// number meanwhile; the add then reads the highest number again and tries once more.

#include "runtime/data/table.h"

#include <cstdint>
#include <optional>
#include <string>

namespace donations {

// The highest value of `column` in `table` (0 for an empty table); no value when the server
// refused the statement.
std::optional<std::int32_t> highestNumber(const std::string& table, const std::string& column);

class NextNumber {
public:
    NextNumber(std::string table, std::string column)
        : table_(std::move(table)), column_(std::move(column)) {}

    // Adds the row of the buffer of `file` under the next free number, which `number` (the
    // buffer's number field) then holds. False with the error of the add when it failed for
    // another reason than a taken number, or three times in a row.
    bool add(rt::data::TableBase& file, std::int32_t& number);

    // For rows that one statement adds: the first of `count` free numbers, kept for the
    // caller from then on (the server is asked for the highest number only when none is known
    // yet); no value when the highest number cannot be read. When the add fails, `release`
    // gives them back, unless numbers after them were handed out meanwhile.
    //
    // Numbers are kept before the statement that takes them runs: the statement lets other
    // threads of the program run while it waits for the server, and a posting on two
    // connections hands numbers out to both from one NextNumber.
    std::optional<std::int32_t> reserve(std::int32_t count);
    // Reads the highest number now (when none is known yet), so that the reserves after it
    // never wait for the server: a reserve that asks lets other threads run meanwhile, and two
    // asking at once would both start after the same number.
    bool readHighest() { return reserve(0).has_value(); }
    void release(std::int32_t first, std::int32_t last);

private:
    std::string table_;
    std::string column_;
    std::optional<std::int32_t> highest_;
};

} // namespace donations
