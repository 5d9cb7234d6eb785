#include "runtime/core/croatian_collation.h"

#include "runtime/core/croatian_case.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace rt {

namespace {

// The letters in sort order, as Windows-1250 capitals.
constexpr std::string_view alphabet = "ABC\xC8\xC6"
                                      "D\xD0"
                                      "EFGHIJKLMNOPQRS\x8A"
                                      "TUVWXYZ\x8E";

// Capitals with marks that sort as a letter of the alphabet, byte by byte with the letter.
constexpr std::string_view markedCapitals = "\xC1\xC2\xC3\xC4\xA5" // Á Â Ă Ä Ą
                                            "\xC7"                 // Ç
                                            "\xCF"                 // Ď
                                            "\xC9\xCA\xCB\xCC"     // É Ę Ë Ě
                                            "\xCD\xCE"             // Í Î
                                            "\xA3\xBC\xC5"         // Ł Ľ Ĺ
                                            "\xD1\xD2"             // Ń Ň
                                            "\xD3\xD4\xD5\xD6"     // Ó Ô Ő Ö
                                            "\xC0\xD8"             // Ŕ Ř
                                            "\x8C\xAA\xDF"         // Ś Ş ß
                                            "\x8D\xDE"             // Ť Ţ
                                            "\xD9\xDA\xDB\xDC"     // Ů Ú Ű Ü
                                            "\xDD"                 // Ý
                                            "\x8F\xAF";            // Ź Ż
constexpr std::string_view markedBases = "AAAAA"
                                         "C"
                                         "D"
                                         "EEEE"
                                         "II"
                                         "LLL"
                                         "NN"
                                         "OOOO"
                                         "RR"
                                         "SSS"
                                         "TT"
                                         "UUUU"
                                         "Y"
                                         "ZZ";
static_assert(markedCapitals.size() == markedBases.size());

constexpr std::uint16_t firstLetterWeight = 0x41;
constexpr std::uint16_t otherSymbolWeight = 0x100; // plus the byte: after every letter

constexpr std::uint16_t alphabetWeight(char capital) {
    return static_cast<std::uint16_t>(firstLetterWeight + alphabet.find(capital));
}

// The primary weight of every byte, case ignored.
constexpr std::array<std::uint16_t, 256> weights = [] {
    std::array<std::uint16_t, 256> w{};
    for (int b = 0; b < 256; ++b) {
        w[b] = static_cast<std::uint16_t>(b < firstLetterWeight ? b : otherSymbolWeight + b);
    }
    for (const char capital : alphabet) {
        w[static_cast<unsigned char>(capital)] = alphabetWeight(capital);
    }
    for (std::size_t i = 0; i < markedCapitals.size(); ++i) {
        w[static_cast<unsigned char>(markedCapitals[i])] = alphabetWeight(markedBases[i]);
    }
    return w;
}();

// The primary weights of every byte as it stands: small letters weigh as their capitals.
const std::array<std::uint16_t, 256>& caseFoldedWeights() {
    static const std::array<std::uint16_t, 256> folded = [] {
        std::array<std::uint16_t, 256> w{};
        for (int b = 0; b < 256; ++b) {
            w[b] = weights[static_cast<unsigned char>(upperChar(static_cast<char>(b)))];
        }
        return w;
    }();
    return folded;
}

int sign(int value) {
    return (value > 0) - (value < 0);
}

// Compares two texts by `key`, the shorter one taken as padded with blanks.
template <class Key>
int comparePadded(std::string_view a, std::string_view b, Key key) {
    const std::size_t common = std::min(a.size(), b.size());
    std::size_t i = 0;
    while (i < common && a[i] == b[i]) {
        ++i; // the same byte weighs the same
    }
    for (; i < common; ++i) {
        if (key(a[i]) != key(b[i])) {
            return sign(key(a[i]) - key(b[i]));
        }
    }
    const int blank = key(' ');
    for (std::size_t j = common; j < a.size(); ++j) {
        if (key(a[j]) != blank) {
            return sign(key(a[j]) - blank);
        }
    }
    for (std::size_t j = common; j < b.size(); ++j) {
        if (key(b[j]) != blank) {
            return sign(blank - key(b[j]));
        }
    }
    return 0;
}

} // namespace

int compareCroatian(std::string_view a, std::string_view b, bool ignoreCase) noexcept {
    const auto& weight = caseFoldedWeights();
    const int primary = comparePadded(
        a, b, [&weight](char c) -> int { return weight[static_cast<unsigned char>(c)]; });
    if (primary != 0 || ignoreCase) {
        return primary;
    }
    return comparePadded(a, b, [](char c) -> int { return static_cast<unsigned char>(c); });
}

} // namespace rt
