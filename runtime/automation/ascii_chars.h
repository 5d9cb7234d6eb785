#pragma once

// Letters and digits of ASCII, as addresses and command texts spell them.

namespace rt::automation {

constexpr bool isAsciiLetter(char c) noexcept {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

constexpr bool isAsciiDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}

} // namespace rt::automation
