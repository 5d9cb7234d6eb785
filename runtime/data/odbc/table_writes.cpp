// The table driver's writes: adding, changing and deleting the record's row, each run once, and
// the witness that a commit whose reply is lost is checked by.
#include "runtime/core/error.h"
#include "runtime/data/field_access.h"
#include "runtime/data/odbc/table_driver.h"
#include "runtime/data/sql_literal.h"
#include "runtime/data/sql_schema.h"
#include "runtime/data/table.h"

#include <utility>

namespace rt::data::odbc {

bool TableDriver::add() {
    SqlText q;
    q << "INSERT INTO " << tableSql_ << " (";
    SqlText values;
    std::optional<std::size_t> numbered;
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
    const Row written = rowOfRecord();
    std::optional<std::int64_t> number; // the number the server gave the row
    switch (runWrite(q)) {
    case WriteOutcome::Failed:
        return false;
    case WriteOutcome::Done:
        break;
    case WriteOutcome::ReplyLost: {
        // Whether the row went in is found by its key (by its values, where the server numbers
        // it): a row of ours is kept, and only a row that is not there is added again.
        const auto stored = numbered ? numberOfRowAsWritten(written, *numbered)
                                     : std::optional<std::int64_t>(rowAsWritten(written));
        if (!stored || *stored < 0) {
            return false;
        }
        if (*stored > 0 && numbered) {
            number = *stored;
        } else if (*stored == 0) {
            if (!numbered) {
                Row held;
                const int taken = rowByKey(keyValuesOf(written), held);
                if (taken < 0) {
                    return false;
                }
                if (taken > 0) {
                    rt::setError(rt::error::CreatesDuplicateKey, "1062",
                                 "the key is held by another row");
                    return false;
                }
            }
            if (runWrite(q) != WriteOutcome::Done) {
                return false;
            }
        }
        break;
    }
    }
    if (numbered) {
        if (!number) {
            Row row;
            SqlText id;
            id << "SELECT LAST_INSERT_ID()";
            if (selectOne(id, row) > 0 && !row.empty() && row[0]) {
                number = integerOf(*row[0]);
            }
        }
        if (number) {
            setFieldInteger(table().fields[*numbered], record(), *number);
        }
    }
    image_ = numbered ? rowOfRecord() : written;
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
    WriteOutcome outcome = runWrite(q, &changed);
    if (outcome == WriteOutcome::ReplyLost) {
        // Changed already when the row holds the new values; run again only while it holds
        // the ones it was read with.
        const int asWritten = rowAsWritten(rowOfRecord());
        if (asWritten < 0) {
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
    WriteOutcome outcome = runWrite(q, &changed);
    if (outcome == WriteOutcome::ReplyLost) {
        // Gone already, or run again while the row is there as it was read.
        const int stillThere = rowAsWritten(*image_);
        if (stillThere < 0) {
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
