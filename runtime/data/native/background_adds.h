// Many rows added to a native file on a thread and connection of their own while the calling
// thread goes on, in one transaction that the caller keeps or undoes at the end:
//
//     auto adds = BackgroundAdds::start(PODCSV, true); // emptied, inside the transaction
//     ... adds->add(record bytes) as records are ready ...
//     adds->finish(/*keep=*/true, failure);            // commits; false undoes everything
//
// The worker never takes the runtime lock: it touches nothing but its own connection to the
// file, the records handed to it (copied) and what it reports. The driver keeps no read
// transaction open between calls, so the calling thread's reads of the file see the rows as
// they were until the transaction is kept, and the new ones after.
#pragma once

#include "runtime/data/native/schema.h"
#include "runtime/data/table.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rt::data {

class BackgroundAdds {
public:
    // For `table`, open for writing through the native driver on the calling thread; emptied
    // first (inside the transaction) when `emptyFirst`. The transaction has begun when this
    // returns. nullptr with the runtime error set when the table is no such file, has BLOBs,
    // or the transaction cannot begin (another connection is writing to the file).
    static std::unique_ptr<BackgroundAdds> start(TableBase& table, bool emptyFirst);
    static std::unique_ptr<BackgroundAdds> start(Driver& driver, bool emptyFirst);

    // Undoes the adds when finish() was not called.
    ~BackgroundAdds();
    BackgroundAdds(const BackgroundAdds&) = delete;
    BackgroundAdds& operator=(const BackgroundAdds&) = delete;

    // Hands a record over (the table's recordSize bytes, copied).
    void add(const std::byte* record);

    // Waits until every record handed over is added, then keeps them (commit) when `keep`, or
    // undoes the emptying and the adds. False with `failure` ("<error code> <text>") when an
    // add failed (the adds before it are kept, the records after it are not added) or the
    // commit failed.
    bool finish(bool keep, std::string& failure);

private:
    struct Plan {
        std::filesystem::path path;
        std::string emptyTable;
        std::string insertRow;
        const TableDeclaration* table = nullptr;
        native::NativeSchema schema; // the file's layout as its driver read it
    };
    explicit BackgroundAdds(Plan plan);
    void work(bool emptyFirst);
    // The pending records' bytes, recordSize each.
    std::vector<std::byte> takePending(std::unique_lock<std::mutex>& lock);

    const Plan plan_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::byte> pending_;
    enum class Stage : std::uint8_t { Starting, Running, Ending, Ended } stage_ = Stage::Starting;
    bool began_ = false;
    bool keep_ = false;
    int beginError_ = 0;  // the error code when the transaction could not begin
    std::string failure_; // of the first add, the begin or the end that failed
    std::thread thread_;
};

} // namespace rt::data
