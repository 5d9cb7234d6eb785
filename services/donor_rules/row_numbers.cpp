#include "services/donor_rules/row_numbers.h"

#include "runtime/core/error.h"
#include "runtime/data/duplicate_key.h"
#include "runtime/data/field_access.h"

#include <algorithm>
#include <string>

namespace services {

RowNumbers::RowNumbers(rt::data::TableBase& table, std::string_view field,
                       const std::vector<std::string_view>& among)
    : table_(table), field_(table.declaration().fieldIndex(field)) {
    for (const std::string_view f : among) {
        among_.push_back(table.declaration().fieldIndex(f));
    }
}

std::int64_t RowNumbers::number() const {
    const rt::data::TableBase& table = table_;
    return rt::data::fieldInteger(table.declaration().fields[field_], table.recordBytes());
}

void RowNumbers::setNumber(std::int64_t value) {
    rt::data::setFieldInteger(table_.declaration().fields[field_], table_.recordBytes(), value);
}

std::int64_t RowNumbers::after(std::int64_t read, std::int64_t count) {
    // Only the sums are held under the lock: the read of the server lets other threads run.
    const std::lock_guard lock(mutex_);
    const std::int64_t first = std::max(read, handedOut_) + 1;
    handedOut_ = std::max(handedOut_, first + count - 1);
    return first;
}

std::optional<std::int64_t> RowNumbers::highest() {
    const auto read = table_.latestHighest(field_, among_);
    if (!read) {
        return std::nullopt;
    }
    const std::lock_guard lock(mutex_);
    return std::max(*read, handedOut_);
}

std::optional<std::int64_t> RowNumbers::reserve(std::int64_t count) {
    const auto read = table_.latestHighest(field_, among_);
    if (!read) {
        return std::nullopt;
    }
    return after(*read, count);
}

void RowNumbers::release(std::int64_t first, std::int64_t last) {
    const std::lock_guard lock(mutex_);
    if (handedOut_ == last) {
        handedOut_ = first - 1;
    }
}

bool RowNumbers::clashedOnNumber(std::int64_t candidate, std::int64_t highest) const {
    const auto keyName = rt::data::duplicatedKeyName(rt::fileError());
    if (!keyName) {
        // The driver named no key: the number clashed when a row holds it.
        return highest >= candidate;
    }
    const rt::data::KeyDeclaration* key = rt::data::declaredKey(table_.declaration(), *keyName);
    if (key == nullptr) {
        return false;
    }
    // The number's own key: the number and the fields it counts within.
    return std::all_of(key->components.begin(), key->components.end(),
                       [this](const rt::data::KeyComponent& c) {
                           return c.field == field_ ||
                                  std::find(among_.begin(), among_.end(), c.field) != among_.end();
                       });
}

std::optional<std::int64_t> RowNumbers::firstCandidate(std::optional<std::int64_t> proposed,
                                                       std::int64_t highest) {
    if (!proposed || *proposed <= 0) {
        return after(highest, 1);
    }
    if (*proposed > highest) {
        return after(*proposed - 1, 1);
    }
    // A number at or below the highest is free when no row holds it, an open save of another
    // workstation's neither (the add would clash with it, or wait for that save), and this
    // object handed it out to nobody.
    const auto below = table_.latestHighest(field_, among_, *proposed);
    if (!below) {
        return std::nullopt;
    }
    const bool handedOut = [&] {
        const std::lock_guard lock(mutex_);
        return *proposed <= handedOut_;
    }();
    return *below == *proposed || handedOut ? after(highest, 1) : *proposed;
}

bool RowNumbers::add(std::optional<std::int64_t> proposed) {
    const auto read = table_.latestHighest(field_, among_);
    if (!read) {
        return false;
    }
    const auto first = firstCandidate(proposed, *read);
    if (!first) {
        return false;
    }
    std::int64_t candidate = *first;
    for (int attempt = 1;; ++attempt) {
        setNumber(candidate);
        if (table_.add()) {
            return true;
        }
        if (rt::errorCode() != rt::error::CreatesDuplicateKey) {
            return false;
        }
        const std::string fileCode = rt::fileErrorCode();
        const std::string fileText = rt::fileError();
        const auto highest = table_.latestHighest(field_, among_);
        if (!highest) {
            return false;
        }
        rt::setError(rt::error::CreatesDuplicateKey, fileCode, fileText);
        // Another unique key of the row is taken: told at once, no number would help.
        if (!clashedOnNumber(candidate, *highest) || attempt == numberAttempts) {
            return false;
        }
        candidate = after(*highest, 1);
    }
}

} // namespace services
