#include "runtime/core/text.h"

#include "runtime/core/croatian_case.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>

namespace rt {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

bool isBlank(std::string_view text) noexcept {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

std::string_view clip(std::string_view text) noexcept {
    // Fixed texts are mostly blanks at their end: those go eight bytes at a time.
    constexpr std::uint64_t eightBlanks = 0x2020202020202020ULL;
    const char* data = text.data();
    std::size_t size = text.size();
    while (size >= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, data + size - 8, 8);
        if (word != eightBlanks) {
            break;
        }
        size -= 8;
    }
    while (size > 0 && data[size - 1] == ' ') {
        --size;
    }
    return size == 0 ? std::string_view{} : std::string_view(data, size);
}

std::string_view left(std::string_view text) noexcept {
    const auto first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

std::string_view trim(std::string_view text) noexcept {
    return clip(left(text));
}

std::string_view sub(std::string_view text, long long start, long long length) noexcept {
    const auto size = static_cast<unsigned long long>(text.size());
    if (length < 1 || (start > 0 && static_cast<unsigned long long>(start) > size)) {
        return {};
    }
    auto count = static_cast<unsigned long long>(length);
    unsigned long long first = 1;
    if (start < 1) {
        // Positions start .. 0 lie before the text but count against the length.
        const unsigned long long missing = 1ULL - static_cast<unsigned long long>(start);
        if (count <= missing) {
            return {};
        }
        count -= missing;
    } else {
        first = static_cast<unsigned long long>(start);
    }
    count = std::min(count, size - first + 1);
    return text.substr(first - 1, count);
}

std::size_t instring(std::string_view needle, std::string_view haystack, long long step,
                     long long start) noexcept {
    if (needle.empty() || needle.size() > haystack.size()) {
        return 0;
    }
    const std::size_t lastStart = haystack.size() - needle.size(); // 0-based
    const auto stride = static_cast<std::size_t>(std::max(step, 1LL));
    if (start > 0 && static_cast<unsigned long long>(start - 1) > lastStart) {
        return 0;
    }
    for (std::size_t at = start > 1 ? static_cast<std::size_t>(start - 1) : 0; at <= lastStart;
         at += stride) {
        if (haystack.compare(at, needle.size(), needle) == 0) {
            return at + 1;
        }
        if (lastStart - at < stride) {
            break;
        }
    }
    return 0;
}

std::size_t len(std::string_view text) noexcept {
    return clip(text).size();
}

long long valInteger(std::string_view text) noexcept {
    text = left(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    constexpr auto highest = std::numeric_limits<long long>::max();
    constexpr auto lowest = std::numeric_limits<long long>::min();
    long long value = 0; // kept negative while reading, as the range is wider there
    for (const char c : text) {
        if (!isDigit(c)) {
            break;
        }
        const int digit = c - '0';
        if (value < (lowest + digit) / 10) {
            return negative ? lowest : highest;
        }
        value = value * 10 - digit;
    }
    if (negative) {
        return value;
    }
    return value == lowest ? highest : -value;
}

bool isNumeric(std::string_view text) noexcept {
    text = trim(text);
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        text.remove_prefix(1);
    }
    bool digitSeen = false;
    bool pointSeen = false;
    for (const char c : text) {
        if (isDigit(c)) {
            digitSeen = true;
        } else if (c == '.' && !pointSeen) {
            pointSeen = true;
        } else {
            return false;
        }
    }
    return digitSeen;
}

std::string numberText(long long value) {
    char buffer[std::numeric_limits<long long>::digits10 + 3];
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), value);
    return std::string(buffer, result.ptr);
}

std::string all(char c, std::size_t count) {
    return std::string(count, c);
}

bool equalsClipped(std::string_view a, std::string_view b) noexcept {
    return clip(a) == clip(b);
}

std::strong_ordering compareClipped(std::string_view a, std::string_view b) noexcept {
    return clip(a) <=> clip(b);
}

bool equalsNoCase(std::string_view a, std::string_view b) noexcept {
    a = clip(a);
    b = clip(b);
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return upperChar(x) == upperChar(y); });
}

} // namespace rt
