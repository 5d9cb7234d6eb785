/*
 * Builds, at compile time, byte-indexed tables for Windows-1250 that give each byte its capital
 * and small form and flag capitals and small letters. Every byte starts mapped to itself and
 * unflagged. Each registered pair then sets both directions and both flags at once. Every public
 * function is a single lookup in these tables, and the text functions apply the byte functions to
 * each byte of a copy.
 */
#include "runtime/core/croatian_case.h"

#include <algorithm>
#include <array>

namespace rt {

namespace {

struct CaseTables {
    std::array<unsigned char, 256> toUpper{};
    std::array<unsigned char, 256> toLower{};
    std::array<bool, 256> upper{};
    std::array<bool, 256> lower{};
};

constexpr CaseTables makeCaseTables() {
    CaseTables t;
    for (int b = 0; b < 256; ++b) {
        t.toUpper[b] = static_cast<unsigned char>(b);
        t.toLower[b] = static_cast<unsigned char>(b);
    }
    // Sets both mappings and both flags together, so any capital registered here lowers to a small
    // letter that uppers back to it.
    auto pair = [&t](int capital, int small) {
        t.toUpper[small] = static_cast<unsigned char>(capital);
        t.toLower[capital] = static_cast<unsigned char>(small);
        t.upper[capital] = true;
        t.lower[small] = true;
    };
    for (int b = 'A'; b <= 'Z'; ++b) {
        // 'A' (0x41) pairs with 'a' (0x61); the rest of A-Z follows the same offset of 0x20.
        pair(b, b + 0x20);
    }
    pair(0x8A, 0x9A); // Š š
    pair(0x8C, 0x9C); // Ś ś
    pair(0x8D, 0x9D); // Ť ť
    pair(0x8E, 0x9E); // Ž ž
    pair(0x8F, 0x9F); // Ź ź
    pair(0xA3, 0xB3); // Ł ł
    pair(0xA5, 0xB9); // Ą ą
    pair(0xAA, 0xBA); // Ş ş
    pair(0xAF, 0xBF); // Ż ż
    pair(0xBC, 0xBE); // Ľ ľ
    // In this range each capital and its small form are also 0x20 apart, for example 0xC8 and
    // 0xE8.
    for (int b = 0xC0; b <= 0xDE; ++b) {
        if (b != 0xD7) { // × and ÷ are no letters
            // Skipping 0xD7 leaves both 0xD7 and 0xF7 unflagged and mapped to themselves.
            pair(b, b + 0x20);
        }
    }
    // Only flagged, never paired: upperChar leaves this byte unchanged.
    t.lower[0xDF] = true; // ß, no capital
    return t;
}

constexpr CaseTables tables = makeCaseTables();

// Plain char may be signed, so a byte such as 0xC8 would give a negative index; the cast keeps
// every index in 0..255.
unsigned char byteOf(char c) {
    return static_cast<unsigned char>(c);
}

} // namespace

bool isUpper(char c) noexcept {
    return tables.upper[byteOf(c)];
}

bool isLower(char c) noexcept {
    return tables.lower[byteOf(c)];
}

bool isLetter(char c) noexcept {
    return isUpper(c) || isLower(c);
}

char upperChar(char c) noexcept {
    return static_cast<char>(tables.toUpper[byteOf(c)]);
}

char lowerChar(char c) noexcept {
    return static_cast<char>(tables.toLower[byteOf(c)]);
}

std::string upper(std::string_view text) {
    // Each byte maps to exactly one byte, so the result has the length of the input.
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), upperChar);
    return out;
}

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lowerChar);
    return out;
}

} // namespace rt
