#pragma once

// Upper and lower case of Windows-1250 text. Besides A-Z every letter of the code page
// with a case pair is known: Č Ć Đ Š Ž and the other Central European letters
// (Ł Ą Ę Ś Ź Ż Ŕ Á Â Ă Ä Ĺ Ç É Ë Ě Í Î Ď Ń Ň Ó Ô Ő Ö Ř Ů Ú Ű Ü Ý Ţ Ť Ľ Ş).
// ß has no capital in Windows-1250 and stays as it is; µ is not taken for a letter.

#include <string>
#include <string_view>

namespace rt {

bool isLetter(char c) noexcept;
bool isUpper(char c) noexcept;
bool isLower(char c) noexcept;

// The capital (or small) form of a letter; any other byte unchanged.
char upperChar(char c) noexcept;
char lowerChar(char c) noexcept;

std::string upper(std::string_view text);
std::string lower(std::string_view text);

} // namespace rt
