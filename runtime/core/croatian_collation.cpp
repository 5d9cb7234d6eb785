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

std::uint16_t weightOf(char c) {
    return weights[static_cast<unsigned char>(upperChar(c))];
}

std::uint16_t byteOf(char c) {
    return static_cast<unsigned char>(c);
}

int sign(int value) {
    return (value > 0) - (value < 0);
}

// Compares two texts by `key`, the shorter one taken as padded with blanks.
template <class Key>
int comparePadded(std::string_view a, std::string_view b, Key key) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (key(a[i]) != key(b[i])) {
            return sign(int{key(a[i])} - int{key(b[i])});
        }
    }
    const int blank = key(' ');
    for (std::size_t i = common; i < a.size(); ++i) {
        if (key(a[i]) != blank) {
            return sign(int{key(a[i])} - blank);
        }
    }
    for (std::size_t i = common; i < b.size(); ++i) {
        if (key(b[i]) != blank) {
            return sign(blank - int{key(b[i])});
        }
    }
    return 0;
}

} // namespace

int compareCroatian(std::string_view a, std::string_view b, bool ignoreCase) noexcept {
    const int primary = comparePadded(a, b, weightOf);
    if (primary != 0 || ignoreCase) {
        return primary;
    }
    return comparePadded(a, b, byteOf);
}

} // namespace rt
