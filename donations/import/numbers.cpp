#include "donations/import/numbers.h"

#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "services/vrati.h"

#include <algorithm>

namespace donations {

namespace {

constexpr int attempts = 3;

} // namespace

std::optional<std::int32_t> highestNumber(const std::string& table, const std::string& column) {
    const std::string answer = VRATI("select ifnull(max(" + column + "),0) from " + table);
    if (answer.empty()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(rt::valInteger(answer));
}

std::optional<std::int32_t> NextNumber::reserve(std::int32_t count) {
    if (!highest_) {
        highest_ = highestNumber(table_, column_);
    }
    if (!highest_) {
        return std::nullopt;
    }
    const std::int32_t first = *highest_ + 1;
    highest_ = *highest_ + count;
    return first;
}

void NextNumber::release(std::int32_t first, std::int32_t last) {
    if (highest_ && *highest_ == last) {
        highest_ = first - 1;
    }
}

bool NextNumber::add(rt::data::TableBase& file, std::int32_t& number) {
    for (int attempt = 1;; ++attempt) {
        const std::optional<std::int32_t> free = reserve(1);
        if (!free) {
            rt::setError(rt::error::FileSystemError);
            return false;
        }
        number = *free;
        if (file.add()) {
            return true;
        }
        release(number, number);
        if (rt::errorCode() != rt::error::CreatesDuplicateKey || attempt == attempts) {
            return false;
        }
        const std::optional<std::int32_t> fresh = highestNumber(table_, column_);
        if (!fresh || *fresh < number) {
            // The number is free: another unique key of the row is taken.
            rt::setError(rt::error::CreatesDuplicateKey);
            return false;
        }
        highest_ = std::max(highest_.value_or(0), *fresh);
    }
}

} // namespace donations
