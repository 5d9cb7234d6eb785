#include "services/donor_rules/mobile_number.h"

#include <algorithm>
#include <array>

namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    // Only blanks are trimmed; tabs stay.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::string VRATIBROJMOBA(std::string_view XMOBITEL) {
    std::string_view text = trimmed(XMOBITEL);
    constexpr std::array<std::string_view, 4> prefixes{"385", "+385", "3850", "+3850"};
    for (const std::string_view prefix : prefixes) {
        if (text.starts_with(prefix)) {
            text = trimmed(text.substr(prefix.size()));
        }
    }
    for (int i = 0; i < 2; ++i) {
        // Drops up to two leading characters that are not 9, such as a bracket and the 0 of
        // "(091", trimming after each.
        if (!text.empty() && text.front() != '9') {
            text = trimmed(text.substr(1));
        }
    }
    std::string number = "385";
    const std::string_view counted = text.substr(0, std::min<std::size_t>(text.size(), 19));
    std::copy_if(counted.begin(), counted.end(), std::back_inserter(number), isDigit);
    // An all-digit rest is taken whole, past the 19-character cut, so a long run of digits fails
    // the length check instead of being shortened.
    if (std::all_of(text.begin(), text.end(), isDigit)) {
        number = "385" + std::string(text);
    }
    if (number.size() < 11 || number.size() > 12) {
        return {};
    }
    return number;
}
