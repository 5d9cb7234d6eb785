#pragma once

// The donors of spreadsheet rows by surname, first name, birth date and blood group, looked up
// many rows at a time on connections of their own, so that the reading of the sheet goes on
// meanwhile. Each row finds what a keyed read of the donors' unique key would find
// (lookUpSheetDonor), texts compared by the columns' own collation.
//
// DAVATELJI and QXSELECT must be open on the calling thread.

#include "runtime/data/background_queries.h"
#include "services/datamodel/datamodel_files.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace donations {

class SheetDonorLookups {
public:
    SheetDonorLookups();
    ~SheetDonorLookups();
    SheetDonorLookups(SheetDonorLookups&&) noexcept;
    SheetDonorLookups& operator=(SheetDonorLookups&&) noexcept;

    // Sends the lookup of the donors of rows[first, end), their keys taken now.
    void send(const std::vector<PodcsvRecord>& rows, std::size_t first, std::size_t end);
    // Waits for the first lookup sent and not yet taken, and fills in its rows' donors
    // (IDDAVATELJA); false when every lookup has been taken. The rows of a lookup that failed
    // are looked up one by one on the calling thread.
    bool fillNext(std::vector<PodcsvRecord>& rows);
    // Fills in the donors of the lookups first sent whose answers have come, without waiting.
    void fillAnswered(std::vector<PodcsvRecord>& rows);
    // The rows before this one have their donors filled in.
    std::size_t filled() const { return filled_; }
    // Fills in the donors of every lookup sent.
    void fill(std::vector<PodcsvRecord>& rows);

private:
    struct Sent {
        std::size_t first = 0;
        std::size_t end = 0;
        std::optional<std::size_t> ticket; // none: the rows are looked up one by one
    };

    bool started_ = false; // the connections are made with the first lookup sent
    std::map<std::string, std::string> collations_;
    std::unique_ptr<rt::data::BackgroundQueries> queries_; // none when DAVATELJI is no SQL table
    std::deque<Sent> sent_;                                // not yet taken, in the order sent
    std::size_t filled_ = 0;
};

} // namespace donations
