// The rows of the form engine: reserving a new row (or the number it is to have), deleting it
// again, and saving.

#include "pattern/form.h"
#include "pattern/requests.h"
#include "runtime/core/error.h"
#include "runtime/data/field_access.h"
#include "runtime/ui/feedback.h"
#include "runtime/ui/message_box.h"
#include "services/standard_warning.h"

#include <algorithm>

namespace pattern {

namespace {

constexpr int attemptsPerSeries = 3;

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

// The highest number in the table (0 when it is empty); none after a read error, which message
// 35 has reported.
std::optional<std::int64_t> Form::highestNumber() {
    rt::data::TableBase& table = *config_.table;
    table.set(*config_.numberKey);
    if (table.previous()) {
        return number();
    }
    if (rt::errorCode() == rt::error::RecordNotAvailable) {
        return 0;
    }
    STANDARDWARNING(35, config_.tableText);
    return std::nullopt;
}

bool Form::primeFields() {
    if (config_.reservation == Reservation::OnSave) {
        saved_ = takeImage(*config_.table);
        return true;
    }
    rt::data::TableBase& table = *config_.table;
    if (config_.reservation == Reservation::NumberOnSave) {
        const auto highest = highestNumber();
        if (!highest) {
            return false;
        }
        restoreImage(table, saved_);
        setNumber(*highest + 1);
        proposedNumber_ = *highest + 1;
        saved_ = takeImage(table);
        return true;
    }
    while (true) {
        for (int attempt = 1; attempt <= attemptsPerSeries; ++attempt) {
            const auto read = highestNumber();
            if (!read) {
                return false;
            }
            const std::int64_t highest = *read;
            restoreImage(table, saved_);
            setNumber(highest + 1);
            saved_ = takeImage(table);
            if (table.add()) {
                reserved_ = true;
                reservedNumber_ = highest + 1;
                return true;
            }
        }
        if (STANDARDWARNING(25) != rt::ui::button::retry) {
            return false;
        }
    }
}

void Form::cancelAutoIncrement() {
    if (!reserved_) {
        return;
    }
    reserved_ = false;
    rt::data::TableBase& table = *config_.table;
    table.clear();
    setNumber(reservedNumber_);
    if (table.get(*config_.numberKey)) {
        table.erase();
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
    const auto yesOrNo = [](bool done) { return done ? Added::Yes : Added::No; };
    Added added = Added::No;
    switch (config_.reservation) {
    case Reservation::AtOpen:
        added = yesOrNo(writeReserved());
        break;
    case Reservation::OnSave:
        added = yesOrNo(config_.addRow ? config_.addRow(*this) : table.add());
        break;
    case Reservation::NumberOnSave:
        added = addWithProposedNumber();
        break;
    }
    if (added == Added::Yes) {
        reserved_ = false;
        localResponse_ = requestCompleted;
        window_->post(rt::ui::EventKind::CloseWindow);
        return;
    }
    if (added == Added::GivenUp) {
        selectFirstField();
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

// Adds the row of the record buffer. When the number shown since the opening has been taken
// by another workstation meanwhile, the row takes the number after the highest one and the add
// is tried again; after three attempts message 25 offers a new series. A number that the user
// typed is never changed: its duplicate is the key clash of the save.
Form::Added Form::addWithProposedNumber() {
    rt::data::TableBase& table = *config_.table;
    while (true) {
        for (int attempt = 1; attempt <= attemptsPerSeries; ++attempt) {
            if (table.add()) {
                return Added::Yes;
            }
            if (rt::errorCode() != rt::error::CreatesDuplicateKey || number() != proposedNumber_) {
                return Added::No;
            }
            if (!numberTaken()) {
                rt::setError(rt::error::CreatesDuplicateKey); // another unique key
                return Added::No;
            }
            const RecordImage typed = takeImage(table);
            const auto highest = highestNumber();
            restoreImage(table, typed);
            if (!highest) {
                return Added::GivenUp;
            }
            proposedNumber_ = std::max(proposedNumber_, *highest) + 1;
            setNumber(proposedNumber_);
        }
        if (STANDARDWARNING(25) != rt::ui::button::retry) {
            rt::setError(rt::error::CreatesDuplicateKey);
            return Added::GivenUp;
        }
    }
}

// Whether another row holds the number of the record buffer. The buffer is kept.
bool Form::numberTaken() {
    rt::data::TableBase& table = *config_.table;
    const RecordImage typed = takeImage(table);
    const bool taken = table.get(*config_.numberKey);
    restoreImage(table, typed);
    return taken;
}

// Writes the record buffer over the reserved row (a plain update, no transaction). The row
// is read first, so that the write lands on it whatever the form read in between.
bool Form::writeReserved() {
    rt::data::TableBase& table = *config_.table;
    const RecordImage typed = takeImage(table);
    setNumber(reservedNumber_);
    const bool found = table.get(*config_.numberKey);
    restoreImage(table, typed);
    return found && table.put();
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
        if (result == 2) {
            // Another workstation changed the row: it now stands in the buffer as stored.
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
