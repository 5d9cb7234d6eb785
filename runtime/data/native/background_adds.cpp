/*
 * Adds records to a native table on a worker thread, inside one SQLite transaction. start checks
 * the driver, captures a plan of path, delete and insert statements, table layout and schema,
 * launches the worker, and waits until it has begun or failed. add queues record bytes in a buffer
 * guarded by mutex_ and signalled through changed_. finish asks the worker to end, joins it and
 * reports the first failure, and the worker commits only when finish asked to keep the rows.
 */
#include "runtime/data/native/background_adds.h"

#include "runtime/core/error.h"
#include "runtime/core/runtime_lock.h"
#include "runtime/data/native/connection.h"
#include "runtime/data/native/file_driver.h"
#include "runtime/data/native/row.h"

#include <utility>

namespace rt::data {

namespace {

std::string currentFailure() {
    return std::to_string(rt::errorCode()) + " " + rt::errorText();
}

} // namespace

std::unique_ptr<BackgroundAdds> BackgroundAdds::start(TableBase& table, bool emptyFirst) {
    if (table.driver() == nullptr) {
        rt::setError(rt::error::FileNotOpen);
        return nullptr;
    }
    return start(*table.driver(), emptyFirst);
}

std::unique_ptr<BackgroundAdds> BackgroundAdds::start(Driver& anyDriver, bool emptyFirst) {
    // Only an open native driver is accepted; any other driver fails as not open.
    auto* driver = dynamic_cast<native::NativeDriver*>(&anyDriver);
    if (driver == nullptr || !driver->isOpen()) {
        rt::setError(rt::error::FileNotOpen);
        return nullptr;
    }
    if (!driver->mayWrite()) {
        return nullptr;
    }
    // A table with blob columns is refused with AccessDenied.
    if (!driver->table().blobs.empty()) {
        rt::setError(rt::error::AccessDenied);
        return nullptr;
    }
    Plan plan{driver->path(), "DELETE FROM " + driver->quotedTable(), driver->insertRow(),
              &driver->table(), driver->schema()};
    std::unique_ptr<BackgroundAdds> adds(new BackgroundAdds(std::move(plan)));
    // The worker holds a raw pointer, so the object must outlive the thread; finish and the
    // destructor both join before it can go.
    adds->thread_ = std::thread([raw = adds.get(), emptyFirst] { raw->work(emptyFirst); });
    {
        const RuntimeUnlock unlock;
        std::unique_lock lock(adds->mutex_);
        // Returns once the worker has left Starting, either Running or Ended.
        adds->changed_.wait(lock, [&] { return adds->stage_ != Stage::Starting; });
    }
    // When beginning failed, the worker has already returned; finish only joins it.
    if (!adds->began_) {
        std::string failure;
        adds->finish(false, failure);
        // The worker's error, on this thread.
        rt::setError(adds->beginError_, {}, failure);
        return nullptr;
    }
    return adds;
}

BackgroundAdds::BackgroundAdds(Plan plan) : plan_(std::move(plan)) {}

// Dropping the object without finish rolls back every row added.
BackgroundAdds::~BackgroundAdds() {
    if (thread_.joinable()) {
        std::string failure;
        finish(false, failure);
    }
}

void BackgroundAdds::add(const std::byte* record) {
    {
        const std::lock_guard lock(mutex_);
        // Copies exactly recordSize bytes, keeping records back to back in the order they were
        // added.
        pending_.insert(pending_.end(), record, record + plan_.table->recordSize);
    }
    changed_.notify_one();
}

bool BackgroundAdds::finish(bool keep, std::string& failure) {
    // After the first finish, later calls repeat its outcome and ignore keep.
    if (!thread_.joinable()) {
        failure = failure_;
        return failure_.empty();
    }
    {
        const std::lock_guard lock(mutex_);
        keep_ = keep;
        if (stage_ == Stage::Running) {
            stage_ = Stage::Ending;
        }
    }
    changed_.notify_one();
    {
        const RuntimeUnlock unlock;
        thread_.join();
    }
    failure = failure_;
    return failure_.empty();
}

// Waits until records are pending or ending was asked, then takes the whole batch and leaves the
// buffer empty.
std::vector<std::byte> BackgroundAdds::takePending(std::unique_lock<std::mutex>& lock) {
    changed_.wait(lock, [this] { return !pending_.empty() || stage_ == Stage::Ending; });
    return std::exchange(pending_, {});
}

// The worker: its own connection, one transaction, the records in the order handed over.
void BackgroundAdds::work(bool emptyFirst) {
    std::shared_ptr<native::NativeConnection> connection;
    try {
        // The write transaction starts here, so a failure to begin reaches start before it
        // returns.
        connection = native::NativeConnection::forThread(plan_.path, false);
        connection->database().execute("BEGIN IMMEDIATE");
        if (emptyFirst) {
            connection->database().execute(plan_.emptyTable);
        }
        const std::lock_guard lock(mutex_);
        began_ = true;
        stage_ = Stage::Running;
    } catch (const sqlite::SqliteError& error) {
        native::setErrorOf(error, plan_.path);
        const std::lock_guard lock(mutex_);
        beginError_ = rt::errorCode();
        failure_ = currentFailure();
        stage_ = Stage::Ended;
    }
    changed_.notify_all();
    if (!began_) {
        return;
    }
    bool failed = false;
    for (;;) {
        std::vector<std::byte> records;
        bool ending = false;
        {
            std::unique_lock lock(mutex_);
            records = takePending(lock);
            // The loop stops only after a batch taken while Ending has drained the buffer, so
            // records added before finish are still handed to the insert loop.
            ending = stage_ == Stage::Ending && pending_.empty();
        }
        // After the first failed insert, the remaining records are skipped, but batches are still
        // taken until ending.
        for (std::size_t at = 0; !failed && at < records.size(); at += plan_.table->recordSize) {
            try {
                native::StatementUse insert(connection->statement(plan_.insertRow));
                const native::BorrowedBindings borrowed(*insert);
                native::bindColumns(*insert, 1, *plan_.table, plan_.schema, records.data() + at,
                                    nullptr, native::TextBinding::borrowed);
                insert->step();
            } catch (const sqlite::SqliteError& error) {
                native::setErrorOf(error, plan_.path);
                failed = true;
                const std::lock_guard lock(mutex_);
                failure_ = currentFailure();
            }
        }
        if (ending) {
            break;
        }
    }
    bool keep = false;
    {
        const std::lock_guard lock(mutex_);
        keep = keep_;
    }
    try {
        // keep alone chooses COMMIT or ROLLBACK; an error here is recorded only when no earlier
        // failure was.
        connection->database().execute(keep ? "COMMIT" : "ROLLBACK");
    } catch (const sqlite::SqliteError& error) {
        native::setErrorOf(error, plan_.path);
        const std::lock_guard lock(mutex_);
        if (failure_.empty()) {
            failure_ = currentFailure();
        }
    }
    connection.reset();
    const std::lock_guard lock(mutex_);
    // Marks the worker done for any later check; join still waits for the thread's return.
    stage_ = Stage::Ended;
}

} // namespace rt::data
