// The table driver's writes: adding, changing and deleting the record's row, each run once, and
// the witness that a commit whose reply is lost is checked by.
#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/data/connection_failure.h"
#include "runtime/data/field_access.h"
#include "runtime/data/odbc/diagnostics.h"
#include "runtime/data/odbc/table_driver.h"
#include "runtime/data/sql_literal.h"
#include "runtime/data/sql_schema.h"
#include "runtime/data/table.h"

#include <utility>

namespace rt::data::odbc {

namespace {

// A write whose reply was lost and whose outcome the server could not be asked about: it may
// have been stored, so it is not told as undone (the same state as a commit in that case).
void writeOutcomeUnknown() {
    setErrorFrom(Diagnostic{std::string(commitOutcomeUnknownState), 0,
                            rt::utf8ToCp1250("Veza s poslužiteljem baze podataka prekinuta je "
                                             "prije potvrde upisa; nije moguće provjeriti je li "
                                             "poslužitelj podatak upisao.")});
}

} // namespace

void TableDriver::rememberImageForRollback() {
    if (!connection_ || !connection_->inTransaction()) {
        return;
    }
    if (undoFor_ != connection_->transactionNumber()) {
        undoFor_ = connection_->transactionNumber();
        // Put back only while nothing else was read into the driver since the write.
        undoImage_ = std::make_shared<std::function<void()>>([this, before = image_] {
            if (image_ == writtenImage_) {
                image_ = before;
            }
        });
        connection_->onRollback(undoImage_);
    }
}

SqlText TableDriver::insertOfRecord(std::optional<std::size_t>& numbered) {
    SqlText q;
    q << "INSERT INTO " << tableSql_ << " (";
    SqlText values;
    bool first = true;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const std::size_t f = columns_[i];
        const FieldDeclaration& fd = table().fields[f];
        if (fd.autoIncrement && fieldIsZero(fd, record())) {
            numbered = f;
            continue;
        }
        q << (first ? "" : ",") << sqlIdentifier(fd.column);
        values << (first ? "?" : ",?");
        values.params.push_back(parameterOf(cellOfRecord(f), f));
        first = false;
    }
    q << ") VALUES (";
    q.append(values);
    q << ")";
    return q;
}

bool TableDriver::keyHeldElsewhere(const Row& written, bool& failed) {
    Row held;
    const int taken = rowByKey(keyValuesOf(written), held);
    failed = taken < 0;
    return taken > 0;
}

bool TableDriver::settleLostAdd(const SqlText& q, const Row& written,
                                std::optional<std::size_t> numbered,
                                std::optional<std::int64_t>& number) {
    // Whether the row went in is found by its key (by its values, where the server numbers
    // it): a row of ours is kept, and only a row that is not there is added again.
    const auto stored = numbered ? numberOfRowAsWritten(written, *numbered)
                                 : std::optional<std::int64_t>(lostRowAsWritten(written));
    if (!stored || *stored < 0) {
        unknownAdd_ = written;
        writeOutcomeUnknown();
        return false;
    }
    if (*stored > 0) {
        number = numbered ? stored : std::nullopt;
        return true;
    }
    bool failed = false;
    if (!numbered && keyHeldElsewhere(written, failed)) {
        rt::setError(rt::error::CreatesDuplicateKey, "1062", "the key is held by another row");
        return false;
    }
    if (failed) {
        return false;
    }
    const WriteOutcome again = runWrite(q);
    if (again == WriteOutcome::ReplyLost) {
        unknownAdd_ = written;
        writeOutcomeUnknown();
    }
    return again == WriteOutcome::Done;
}

void TableDriver::takeServersNumber(std::size_t numbered, std::optional<std::int64_t> number) {
    if (!number) {
        Row row;
        SqlText id;
        id << "SELECT LAST_INSERT_ID()";
        if (selectOne(id, row) > 0 && !row.empty() && row[0]) {
            number = integerOf(*row[0]);
        }
    }
    if (number) {
        setFieldInteger(table().fields[numbered], record(), *number);
    }
}

bool TableDriver::add() {
    std::optional<std::size_t> numbered;
    const SqlText q = insertOfRecord(numbered);
    const Row written = rowOfRecord();
    std::optional<std::int64_t> number; // the number the server gave the row
    rememberImageForRollback();
    // The same row again after an add whose outcome was not known: whether that one went in is
    // found out first, so that the row is not a duplicate of itself.
    const bool unknownBefore = unknownAdd_ && *unknownAdd_ == written;
    unknownAdd_.reset();
    const WriteOutcome outcome = unknownBefore ? WriteOutcome::ReplyLost : runWrite(q);
    if (outcome == WriteOutcome::Failed ||
        (outcome == WriteOutcome::ReplyLost && !settleLostAdd(q, written, numbered, number))) {
        return false;
    }
    if (numbered) {
        takeServersNumber(*numbered, number);
    }
    image_ = numbered ? rowOfRecord() : written;
    writtenImage_ = image_;
    if (connection_->inTransaction()) {
        SqlText witness;
        witness << "SELECT 1 FROM " << tableSql_ << " WHERE ";
        witness.append(keyOf(*image_));
        connection_->witness({witness.text, witness.params, true});
    }
    rt::clearError();
    return true;
}

bool TableDriver::put() {
    if (!image_) {
        rt::setError(rt::error::RecordNotAvailable);
        return false;
    }
    SqlText q;
    q << "UPDATE " << tableSql_ << " SET ";
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const std::size_t f = columns_[i];
        q << (i == 0 ? "" : ",") << sqlIdentifier(table().fields[f].column) << "=?";
        q.params.push_back(parameterOf(cellOfRecord(f), f));
    }
    q << " WHERE ";
    q.append(watchedRow(*image_));
    std::int64_t changed = 0;
    rememberImageForRollback();
    WriteOutcome outcome = runWrite(q, &changed);
    if (outcome == WriteOutcome::ReplyLost) {
        // Changed already when the row holds the new values; run again only while it holds
        // the ones it was read with. Not known, the next save finds the row changed or not.
        const int asWritten = lostRowAsWritten(rowOfRecord());
        if (asWritten < 0) {
            writeOutcomeUnknown();
            return false;
        }
        if (asWritten > 0) {
            outcome = WriteOutcome::Done;
            changed = 1;
        } else {
            outcome = runWrite(q, &changed);
        }
    }
    if (outcome != WriteOutcome::Done) {
        return false;
    }
    // No row changed: either the row was changed or deleted elsewhere, or the new
    // values equal the stored ones (the server counts no change then).
    if (changed == 0 && !stillAsRead()) {
        rt::setError(rt::error::RecordChangedByAnotherStation);
        return false;
    }
    Row written = rowOfRecord();
    if (connection_->inTransaction() && written != *image_) {
        SqlText witness;
        witness << "SELECT 1 FROM " << tableSql_ << " WHERE ";
        witness.append(watchedRow(written));
        connection_->witness({witness.text, witness.params, true});
    }
    image_ = std::move(written);
    writtenImage_ = image_;
    rt::clearError();
    return true;
}

bool TableDriver::erase() {
    if (!image_) {
        rt::setError(rt::error::RecordNotAvailable);
        return false;
    }
    SqlText q;
    q << "DELETE FROM " << tableSql_ << " WHERE ";
    q.append(watchedRow(*image_));
    std::int64_t changed = 0;
    rememberImageForRollback();
    const bool unknownBefore = unknownErase_ && *unknownErase_ == *image_;
    unknownErase_.reset();
    WriteOutcome outcome = runWrite(q, &changed);
    if (outcome == WriteOutcome::Done && changed == 0 && unknownBefore) {
        // The delete whose outcome was not known went in: the row is gone.
        outcome = WriteOutcome::ReplyLost;
    }
    if (outcome == WriteOutcome::ReplyLost) {
        // Gone already, or run again while the row is there as it was read.
        const int stillThere = lostRowAsWritten(*image_);
        if (stillThere < 0) {
            unknownErase_ = image_;
            writeOutcomeUnknown();
            return false;
        }
        if (stillThere == 0) {
            outcome = WriteOutcome::Done;
            changed = 1;
        } else {
            outcome = runWrite(q, &changed);
        }
    }
    if (outcome != WriteOutcome::Done) {
        return false;
    }
    if (changed == 0) {
        rt::setError(rt::error::RecordChangedByAnotherStation);
        return false;
    }
    if (connection_->inTransaction()) {
        SqlText witness;
        witness << "SELECT 1 FROM " << tableSql_ << " WHERE ";
        witness.append(keyOf(*image_));
        connection_->witness({witness.text, witness.params, false});
    }
    image_.reset();
    writtenImage_.reset();
    rt::clearError();
    return true;
}

TableDriver::WriteOutcome TableDriver::runWrite(const SqlText& q, std::int64_t* changed) {
    Statement* s = prepared(q.text);
    if (s == nullptr) {
        return WriteOutcome::Failed;
    }
    if (!s->execute(q.params)) {
        return s->replyLost() ? WriteOutcome::ReplyLost : WriteOutcome::Failed;
    }
    if (changed != nullptr) {
        *changed = s->rowCount();
    }
    s->closeCursor();
    return WriteOutcome::Done;
}

void witnessCommit(const TableBase& table, CommitWitness witness) {
    const auto* onServer = dynamic_cast<const TableDriver*>(table.driver());
    if (onServer != nullptr && onServer->connection()) {
        onServer->connection()->witness(std::move(witness));
    }
}

} // namespace rt::data::odbc
