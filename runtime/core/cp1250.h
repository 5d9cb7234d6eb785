#pragma once

// Conversion between Windows-1250 bytes (the encoding of every text in memory, in the
// database and in the files) and Unicode / UTF-8 (where text meets Qt or a source file).

#include <string>
#include <string_view>

namespace rt {

// The Unicode character of one Windows-1250 byte. Bytes below 0x80 are ASCII. The five
// codes that Windows-1250 leaves undefined (0x81, 0x83, 0x88, 0x90, 0x98) map to the C1
// control characters of the same value (U+0081 ...), so every byte survives a round trip.
char32_t cp1250ToUnicode(unsigned char byte) noexcept;

// The Windows-1250 byte of a Unicode character, or '?' when it has none.
char unicodeToCp1250(char32_t character) noexcept;

// Windows-1250 bytes to UTF-8. Never fails; every byte has a character.
std::string cp1250ToUtf8(std::string_view cp1250);

// UTF-8 to Windows-1250 bytes. A character without a Windows-1250 code becomes '?'; so does
// each byte that is not part of a well-formed UTF-8 sequence (overlong forms, surrogates and
// values above U+10FFFF count as malformed).
std::string utf8ToCp1250(std::string_view utf8);

// The byte order mark with which a UTF-8 text file may begin.
inline constexpr std::string_view utf8ByteOrderMark = "\xEF\xBB\xBF";

// Whether the bytes are well-formed UTF-8 throughout (an ASCII text is).
bool isUtf8(std::string_view text) noexcept;

// How a text file's bytes are written: UTF-8 when it begins with the byte order mark, or when
// it holds bytes above 0x7F and all of them form well-formed UTF-8 (a Windows-1250 text with
// its letters almost never does); Windows-1250 otherwise.
enum class TextFileEncoding : unsigned char { Cp1250, Utf8 };
TextFileEncoding textFileEncoding(std::string_view content) noexcept;

// A text file's content as Windows-1250 bytes: a UTF-8 content without its byte order mark,
// converted; anything else as it is.
std::string textFileToCp1250(std::string_view content);

} // namespace rt
