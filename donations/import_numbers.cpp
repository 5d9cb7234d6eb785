/*
 * Hands out the next free number of a table column as one above its highest value. That value is
 * read once by a max query through VRATI and then kept in the object, so each successful add
 * counts on from the last number given. A duplicate-key failure rereads the highest value and
 * retries, up to three attempts in all.
 */
#include "donations/import_numbers.h"

#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "shell/services/vrati.h"

#include <algorithm>

namespace donations {

namespace {

constexpr int attempts = 3;

} // namespace

std::optional<std::int32_t> highestNumber(const std::string& table, const std::string& column) {
    // ifnull(...,0) makes an empty table answer 0, so its first number is 1. An empty answer
    // leaves no number known.
    const std::string answer = VRATI("select ifnull(max(" + column + "),0) from " + table);
    if (answer.empty()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(rt::valInteger(answer));
}

std::optional<std::int32_t> NextNumber::firstFree() {
    if (!highest_) {
        highest_ = highestNumber(table_, column_);
    }
    if (!highest_) {
        return std::nullopt;
    }
    return *highest_ + 1;
}

bool NextNumber::add(rt::data::TableBase& file, std::int32_t& number) {
    if (!highest_) {
        highest_ = highestNumber(table_, column_);
        if (!highest_) {
            rt::setError(rt::error::FileSystemError);
            return false;
        }
    }
    for (int attempt = 1;; ++attempt) {
        number = *highest_ + 1;
        if (file.add()) {
            highest_ = number;
            return true;
        }
        if (rt::errorCode() != rt::error::CreatesDuplicateKey || attempt == attempts) {
            return false;
        }
        const std::optional<std::int32_t> fresh = highestNumber(table_, column_);
        // With highest 41 the add tries 42. If 42 clashes and the table's max is now 45, the next
        // attempt tries 46. A max below 42 means the clash is on another key, and retrying would
        // not help.
        if (!fresh || *fresh < number) {
            // The number is free: another unique key of the row is taken.
            rt::setError(rt::error::CreatesDuplicateKey);
            return false;
        }
        highest_ = std::max(*highest_, *fresh);
    }
}

} // namespace donations
