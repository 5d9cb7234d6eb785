// The rows of the form engine: reserving a new row (or the number it is to have), deleting it
// again, and saving.

#include "pattern/form.h"
#include "pattern/requests.h"
#include "pattern/reserved_rows.h"
#include "pattern/unsettled_rows.h"
#include "runtime/core/error.h"
#include "runtime/data/field_access.h"
#include "runtime/data/transaction.h"
#include "runtime/ui/feedback.h"
#include "runtime/ui/message_box.h"
#include "services/donor_rules/row_numbers.h"
#include "services/messages/standard_warning.h"

#include <chrono>

namespace pattern {

namespace {

// How long the reservation's and the save's transaction waits for a row another station holds.
constexpr std::chrono::milliseconds reservationTimeout{2000};

} // namespace

std::int64_t Form::number() const {
    const auto& decl = config_.table->declaration();
    return rt::data::fieldInteger(decl.field(config_.numberField), config_.table->recordBytes());
}

void Form::setNumber(std::int64_t value) {
    const auto& decl = config_.table->declaration();
    rt::data::setFieldInteger(decl.field(config_.numberField), config_.table->recordBytes(), value);
}

// ---- PRIMEFIELDS and CANCELAUTOINCREMENT ----------------------------------------------------

// The highest number in the table as it stands now (0 when it is empty); none after a read
// error, which message 35 has reported.
std::optional<std::int64_t> Form::highestNumber() {
    const auto highest = services::RowNumbers(*config_.table, config_.numberField).highest();
    if (!highest) {
        STANDARDWARNING(35, config_.tableText);
    }
    return highest;
}

bool Form::primeFields() {
    if (config_.reservation == Reservation::OnSave) {
        saved_ = takeImage(*config_.table);
        return true;
    }
    rt::data::TableBase& table = *config_.table;
    if (config_.reservation == Reservation::NumberOnSave) {
        // No number until the save gives the row the next free one.
        restoreImage(table, saved_);
        setNumber(0);
        saved_ = takeImage(table);
        return true;
    }
    // The reserved row: a number that another workstation takes meanwhile gives way to the
    // next free one; an add that fails otherwise offers message 25. Rows that forms of other
    // sessions reserved and left are removed first.
    settleReservation(table);
    removeAbandonedReservations(table);
    while (true) {
        const auto highest = highestNumber();
        if (!highest) {
            return false;
        }
        restoreImage(table, saved_);
        if (reserveRow(*highest + 1)) {
            saved_ = takeImage(table);
            reserved_ = true;
            return true;
        }
        if (writeOutcomeUnknown()) {
            rememberUnsettledReservation(table, *config_.numberKey);
        }
        if (STANDARDWARNING(25) != rt::ui::button::retry) {
            return false;
        }
    }
}

// Adds the reserved row under `proposed` (or the next free number). A row that the marks can
// tell is marked as reserved by this session in the same transaction, so that it is never there
// without its mark. False with the error set, no transaction left open.
bool Form::reserveRow(std::int64_t proposed) {
    rt::data::TableBase& table = *config_.table;
    const bool marked = reservationsMarked(table, numberFieldIndex());
    if (marked && !rt::data::logout(reservationTimeout, {&table})) {
        return false;
    }
    services::RowNumbers numbers(table, config_.numberField);
    if (numbers.add(proposed) &&
        (!marked || (markReservation(table, numbers.number()) && rt::data::commit()))) {
        reservedNumber_ = numbers.number();
        return true;
    }
    rollbackKeepingError();
    return false;
}

void Form::cancelAutoIncrement() {
    if (!reserved_) {
        return;
    }
    reserved_ = false;
    rt::data::TableBase& table = *config_.table;
    table.clear();
    setNumber(reservedNumber_);
    if (!table.get(*config_.numberKey)) {
        return; // gone already
    }
    // A delete that fails leaves the row to the next list of the table on this program (and,
    // by its mark, on any station once this session has gone).
    if (!table.erase()) {
        rememberUnsettledReservation(table, *config_.numberKey);
        return;
    }
    // A mark left behind names no row: the next list removes it.
    if (reservationsMarked(table, numberFieldIndex())) {
        unmarkReservation(table, reservedNumber_);
    }
}

// ---- "&Spremi" -------------------------------------------------------------------------------

void Form::save() {
    if (localRequest_ == viewRecord) {
        return;
    }
    if (window_->validateAll() != 0) {
        rt::ui::beep(rt::ui::sound::error);
        return;
    }
    if (config_.checkBeforeSave && !config_.checkBeforeSave(*this)) {
        return;
    }
    history() = takeImage(*config_.table);
    if (localRequest_ == insertRecord) {
        saveInsert();
    } else {
        saveChange();
    }
}

void Form::saveInsert() {
    rt::data::TableBase& table = *config_.table;
    bool added = false;
    switch (config_.reservation) {
    case Reservation::AtOpen:
        added = writeReserved();
        break;
    case Reservation::OnSave:
        added = config_.addRow ? config_.addRow(*this) : table.add();
        break;
    case Reservation::NumberOnSave:
        added = addUnderNextNumber();
        break;
    }
    if (added) {
        reserved_ = false;
        localResponse_ = requestCompleted;
        window_->post(rt::ui::EventKind::CloseWindow);
        return;
    }
    if (rt::errorCode() == rt::error::CreatesDuplicateKey) {
        // Without a key that reports the duplicate the form stays open without a message.
        if (const std::string key = duplicatedKey(); !key.empty()) {
            STANDARDWARNING(24, key);
        }
    } else {
        STANDARDWARNING(14);
    }
    selectFirstField();
}

// Adds the row of the record buffer under the next free number, which the buffer then holds;
// the number the row took is the one it was saved under, whatever other workstations save
// meanwhile. A number that the user typed is never changed: its duplicate is the key clash of
// the save.
//
// An add whose reply was lost and whose outcome could not be asked keeps its number in the form:
// the next save adds the same row under it again, which the table finds stored and takes as
// this one (or adds now); only when another row has taken the number meanwhile does the save go
// on to the next free one.
bool Form::addUnderNextNumber() {
    rt::data::TableBase& table = *config_.table;
    const bool unsettled = unsettledNumber_ != 0 && number() == unsettledNumber_;
    unsettledNumber_ = 0;
    if (number() != 0) {
        if (table.add()) {
            return true;
        }
        if (!unsettled) {
            return false;
        }
        if (rt::errorCode() != rt::error::CreatesDuplicateKey) {
            unsettledNumber_ = number(); // still not known
            return false;
        }
        setNumber(0);
    }
    if (services::RowNumbers(table, config_.numberField).add()) {
        return true;
    }
    if (writeOutcomeUnknown()) {
        unsettledNumber_ = number();
        return false;
    }
    // The form stays open without a number, as it was typed.
    setNumber(0);
    return false;
}

// Writes the record buffer over the reserved row (a plain update where the row has no mark;
// with its mark's removal in one transaction where it has). The row is read first, so that the
// write lands on it whatever the form read in between. A marked row that is gone (another
// station took it for abandoned while this session was made anew) is added again, under its
// number when that is still free. False with the error set, no transaction left open.
bool Form::writeReserved() {
    rt::data::TableBase& table = *config_.table;
    const RecordImage typed = takeImage(table);
    const bool marked = reservationsMarked(table, numberFieldIndex());
    if (marked && !rt::data::logout(reservationTimeout, {&table})) {
        return false;
    }
    setNumber(reservedNumber_);
    const bool found = table.get(*config_.numberKey);
    const bool gone = marked && !found && rt::errorCode() == rt::error::RecordNotFound;
    restoreImage(table, typed);
    const bool written =
        found ? table.put()
              : gone && services::RowNumbers(table, config_.numberField).add(reservedNumber_);
    if (written && (!marked || (unmarkReservation(table, reservedNumber_) && rt::data::commit()))) {
        return true;
    }
    rollbackKeepingError();
    return false;
}

std::size_t Form::numberFieldIndex() const {
    return config_.table->declaration().fieldIndex(config_.numberField);
}

// Rolls the thread's transaction back after a failure, whose error stays the thread's.
void Form::rollbackKeepingError() {
    const int code = rt::errorCode();
    const std::string fileCode = rt::fileErrorCode();
    const std::string fileText = rt::fileError();
    if (rt::data::inTransaction()) {
        rt::data::rollback();
    }
    rt::setError(code, fileCode, fileText);
}

// The name of the first unique key whose values in the record buffer another row holds
// already; blank when none. The record buffer is kept.
std::string Form::duplicatedKey() {
    rt::data::TableBase& table = *config_.table;
    const RecordImage typed = takeImage(table);
    std::string duplicated;
    for (const auto& key : config_.uniqueKeys) {
        restoreImage(table, typed);
        if (!table.get(key.key)) {
            continue;
        }
        const bool itself =
            config_.reservation == Reservation::AtOpen && reserved_ && number() == reservedNumber_;
        if (!itself) {
            duplicated = key.name;
            break;
        }
    }
    restoreImage(table, typed);
    return duplicated;
}

void Form::saveChange() {
    while (true) {
        std::int32_t result = 0;
        {
            const rt::ui::WaitCursor wait;
            if (!sameRecord(*config_.table, saved_)) {
                result = config_.integrity.update(1);
            }
        }
        if (result == 0) {
            localResponse_ = requestCompleted;
            window_->post(rt::ui::EventKind::CloseWindow);
            return;
        }
        if (result == 2 || result == 4) {
            // Another workstation changed the row (it now stands in the buffer as stored), or a
            // code the row names (it stands as typed, for another choice).
            window_->display();
            selectFirstField();
            return;
        }
        if (result == 3) {
            finishWith(requestCancelled); // another workstation deleted the row
            return;
        }
        const int answer = STANDARDWARNING(16);
        if (answer == rt::ui::button::yes) {
            continue;
        }
        if (answer == rt::ui::button::no) {
            finishWith(requestCancelled);
            return;
        }
        window_->display();
        selectFirstField();
        return;
    }
}

} // namespace pattern
