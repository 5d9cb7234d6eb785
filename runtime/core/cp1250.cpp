/*
 * Converts between Windows-1250 bytes and Unicode through a fixed table for the bytes 0x80 to 0xFF
 * and a sorted copy of it, built at compile time, for the way back. Bytes below 0x80 pass through
 * unchanged in both directions. UTF-8 text is decoded one sequence at a time by a strict decoder
 * that the converter, the well-formedness check and the file-encoding guess all share. A text file
 * is taken as UTF-8 only on a byte order mark or on well-formed bytes above 0x7F, and only then
 * converted.
 */
#include "runtime/core/cp1250.h"

#include <algorithm>
#include <array>
#include <utility>

namespace rt {

namespace {

// Unicode characters of the bytes 0x80 to 0xFF. The undefined codes 0x81, 0x83, 0x88, 0x90
// and 0x98 stand for the C1 controls of the same value.
constexpr std::array<char32_t, 128> upperHalf = {
    // 0x80
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, //
    // 0x90
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, //
    // 0xA0
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, //
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, //
    // 0xB0
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, //
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, //
    // 0xC0
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, //
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, //
    // 0xD0
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, //
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, //
    // 0xE0
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, //
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, //
    // 0xF0
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, //
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, //
};

// One character with the Windows-1250 byte that encodes it.
struct ReverseEntry {
    char32_t character;
    unsigned char byte;
};

// The upper half sorted by character, for the way back.
constexpr std::array<ReverseEntry, 128> reverseTable = [] {
    std::array<ReverseEntry, 128> table{};
    for (std::size_t i = 0; i < upperHalf.size(); ++i) {
        table[i] = {upperHalf[i], static_cast<unsigned char>(0x80 + i)};
    }
    // Sorting by character lets unicodeToCp1250 find a byte by binary search instead of a scan
    // over all 128 entries.
    std::sort(table.begin(), table.end(), [](const ReverseEntry& a, const ReverseEntry& b) {
        return a.character < b.character;
    });
    return table;
}();

// Writes one character as UTF-8: 0xE9 is below 0x800, so it takes two bytes, 0xC0|(0xE9>>6) = 0xC3
// and 0x80|(0xE9&0x3F) = 0xA9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Every Windows-1250 character lies in the Basic Multilingual Plane.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Decodes the well-formed UTF-8 sequence at the start of `text`. Returns the character and
// the number of bytes it takes, or a length of 0 when the sequence is malformed.
std::pair<char32_t, std::size_t> decodeUtf8(std::string_view text) {
    // The caller must pass a non-empty text; both callers loop only while text remains.
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        return {lead, 1};
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        smallest = 0x10000;
    } else {
        return {0, 0};
    }
    // A sequence cut off by the end of the text counts as malformed, not as a read past the end.
    if (text.size() < length) {
        return {0, 0};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!isContinuation(byte)) {
            return {0, 0};
        }
        value = (value << 6) | (byte & 0x3F);
    }
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    // Rejects overlong forms through `smallest`: "\xC0\x80" builds the value 0, which is below
    // 0x80. "\xC3\xA9" builds (0x03<<6)|0x29 = 0xE9 and passes with length 2.
    if (value < smallest || value > 0x10FFFF || surrogate) {
        return {0, 0};
    }
    return {value, length};
}

} // namespace

char32_t cp1250ToUnicode(unsigned char byte) noexcept {
    return byte < 0x80 ? char32_t{byte} : upperHalf[byte - 0x80];
}

char unicodeToCp1250(char32_t character) noexcept {
    if (character < 0x80) {
        return static_cast<char>(character);
    }
    // lower_bound finds the first entry whose character is not below the one sought; it is a match
    // only if its character is equal.
    const auto found =
        std::lower_bound(reverseTable.begin(), reverseTable.end(), character,
                         [](const ReverseEntry& entry, char32_t c) { return entry.character < c; });
    if (found != reverseTable.end() && found->character == character) {
        return static_cast<char>(found->byte);
    }
    // Every character outside ASCII that the table lacks ends here.
    return '?';
}

std::string cp1250ToUtf8(std::string_view cp1250) {
    std::string out;
    // Each byte becomes one to three UTF-8 bytes, so this is only a starting size: 8 bytes reserve
    // 10, and the string grows past that when needed.
    out.reserve(cp1250.size() + cp1250.size() / 4);
    for (const char c : cp1250) {
        appendUtf8(out, cp1250ToUnicode(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string utf8ToCp1250(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const auto [character, length] = decodeUtf8(utf8);
        // Exactly one byte is skipped, so decoding starts again at the next byte: "\xC3(" gives
        // "?(", because '(' is no continuation byte and is then read on its own.
        if (length == 0) {
            out += '?';
            utf8.remove_prefix(1);
        } else {
            out += unicodeToCp1250(character);
            utf8.remove_prefix(length);
        }
    }
    return out;
}

// An empty text counts as well-formed.
bool isUtf8(std::string_view text) noexcept {
    while (!text.empty()) {
        const auto length = decodeUtf8(text).second;
        if (length == 0) {
            return false;
        }
        text.remove_prefix(length);
    }
    return true;
}

TextFileEncoding textFileEncoding(std::string_view content) noexcept {
    if (content.starts_with(utf8ByteOrderMark)) {
        return TextFileEncoding::Utf8;
    }
    const bool beyondAscii = std::any_of(content.begin(), content.end(), [](char c) {
        return static_cast<unsigned char>(c) > 0x7F;
    });
    // A text with no byte above 0x7F and no byte order mark is reported as Cp1250; its bytes are
    // the same in both encodings.
    return beyondAscii && isUtf8(content) ? TextFileEncoding::Utf8 : TextFileEncoding::Cp1250;
}

std::string textFileToCp1250(std::string_view content) {
    if (textFileEncoding(content) == TextFileEncoding::Cp1250) {
        // Both Windows-1250 and plain ASCII content are returned untouched.
        return std::string(content);
    }
    if (content.starts_with(utf8ByteOrderMark)) {
        content.remove_prefix(utf8ByteOrderMark.size());
    }
    return utf8ToCp1250(content);
}

} // namespace rt
