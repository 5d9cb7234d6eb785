/*
 * Turns a typed mobile number into digits after "385". It strips a known country prefix, drops up
 * to two leading characters that are not '9', keeps only the digits, and returns empty unless the
 * result has 11 or 12 characters.
 */
#include "shell/services/mobile_number.h"

#include "runtime/core/text.h"

namespace {

constexpr std::size_t digitReach = 19; // digits are taken from the first 19 characters only

} // namespace

std::string VRATIBROJMOBA(std::string_view typed) {
    std::string text(rt::trim(typed));
    const auto drop = [&text](std::size_t count) {
        text = std::string(rt::trim(text.substr(count)));
    };
    // "+3850912345678" drops "+385" to leave "0912345678". The loop then drops the '0', which
    // gives "385912345678".
    for (const std::string_view prefix : {"385", "+385", "3850", "+3850"}) {
        if (text.starts_with(prefix)) {
            drop(prefix.size());
        }
    }
    for (int i = 0; i < 2; ++i) {
        if (!text.empty() && text.front() != '9') {
            drop(1);
        }
    }
    std::string number;
    if (rt::isNumeric(text)) {
        number = text;
    } else {
        for (std::size_t i = 0; i < text.size() && i < digitReach; ++i) {
            if (text[i] >= '0' && text[i] <= '9') {
                number += text[i];
            }
        }
    }
    const std::string result = "385" + number;
    // That means 8 or 9 digits after "385".
    return result.size() < 11 || result.size() > 12 ? std::string() : result;
}
