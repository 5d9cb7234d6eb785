/*
 * Turns the text of imported columns and cells into staging values. split and isNumber are the
 * shared pieces: dateOf splits a date on its separator, checks for three short numbers and asks
 * rt::existingDate whether the date exists, and listDate and sheetDate differ only in the
 * separator they pass. The other functions each read one column on their own.
 */
#include "donations/import/columns.h"

#include "runtime/core/croatian_case.h"
#include "runtime/core/date.h"
#include "runtime/core/text.h"
#include "services/donor_rules/koib.h"

#include <vector>

namespace donations {

namespace {

// Always returns at least one part: an empty text gives one empty part and "a,,b" gives "a", ""
// and "b"; the last part runs to the end of the text.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? at : at - from));
        if (at == std::string_view::npos) {
            return parts;
        }
        from = at + 1;
    }
}

// Blanks around the digits are allowed; a sign, a point or an empty text gives false.
bool isNumber(std::string_view part) {
    const std::string_view t = rt::trim(part);
    return !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos;
}

ReadDate dateOf(std::string_view text, char separator) {
    const std::string_view written = rt::trim(text);
    // An empty text is no error: day 0 with wrong false.
    if (written.empty()) {
        return {};
    }
    auto parts = split(written, separator);
    if (parts.size() == 4 && rt::trim(parts[3]).empty()) {
        parts.pop_back(); // "05.03.2024."
    }
    // Up to four digits a part: no part that is a number overflows.
    const auto part = [](std::string_view p) { return isNumber(p) && rt::trim(p).size() <= 4; };
    if (parts.size() != 3 || !part(parts[0]) || !part(parts[1]) || !part(parts[2])) {
        return {0, true};
    }
    // The second part is passed first, then the first and the third; a 0 from rt::existingDate
    // marks the date wrong, so "31.04.1980" gives {0, true}.
    const std::int32_t day = rt::existingDate(static_cast<int>(rt::valInteger(parts[1])),
                                              static_cast<int>(rt::valInteger(parts[0])),
                                              static_cast<int>(rt::valInteger(parts[2])));
    return {day, day == 0};
}

} // namespace

ReadDate listDate(std::string_view text) {
    return dateOf(text, text.find('/') != std::string_view::npos ? '/' : '.');
}

ReadDate sheetDate(std::string_view text) {
    return dateOf(text, '.');
}

bool stagedDatesValid(std::int32_t donationDate, std::int32_t birthDate) {
    return donationDate != unreadDate && birthDate != unreadDate && birthDate <= rt::today();
}

PersonName listName(std::string_view text) {
    // split returns at least one part, so parts[0] exists even for a text without a comma.
    const auto parts = split(rt::clip(text), ',');
    PersonName name;
    name.surname = std::string(rt::left(parts[0]));
    if (parts.size() > 1) {
        name.firstName = std::string(rt::left(parts[1]));
    }
    return name;
}

std::string listBloodGroup(std::string_view text) {
    if (!text.empty() && (text[0] == 'O' || text[0] == '0')) {
        // Only the character after the "O" or "0" is kept: "O+" gives "0+", "0-" gives "0-".
        return "0" + std::string(text.substr(1, 1));
    }
    return std::string(text.substr(0, 3));
}

std::string sheetBloodGroup(std::string_view group, std::string_view rh) {
    const std::string_view g = rt::trim(group);
    const std::string_view sign = rt::trim(rh);
    if (g == "O" || g == "0") {
        return "0" + std::string(sign);
    }
    return std::string(g) + std::string(sign);
}

std::optional<std::int32_t> listTotal(std::string_view text) {
    std::string_view digits = rt::trim(text);
    if (digits.empty()) {
        return 0;
    }
    const std::size_t point = digits.find_first_of(".,");
    if (point != std::string_view::npos) {
        const std::string_view fraction = digits.substr(point + 1);
        // "30.0" goes on as 30, while "2.5" and "30." (an empty fraction) give no value.
        if (fraction.empty() || fraction.find_first_not_of('0') != std::string_view::npos) {
            return std::nullopt;
        }
        digits = digits.substr(0, point);
    }
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : digits) {
        // The limit is checked after every digit, so a long run of digits stops at the first value
        // above highestListTotal before the 64-bit value could overflow.
        value = value * 10 + (c - '0');
        if (value > highestListTotal) {
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(value);
}

std::optional<std::string> gaveBloodAnswer(std::string_view text) {
    // The answer is returned upper-cased, so " da " gives "DA".
    std::string answer = rt::upper(rt::trim(text));
    if (answer == "DA" || answer == "NE") {
        return answer;
    }
    return std::nullopt;
}

std::string validOib(std::string_view text) {
    const std::string_view oib = rt::trim(text);
    // Eleven digits are required, and KOIB must return 0 for the OIB to be kept.
    if (oib.size() != 11 || !isNumber(oib) || KOIB(oib) != 0) {
        return {};
    }
    return std::string(oib);
}

} // namespace donations
