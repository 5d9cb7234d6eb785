#pragma once

// Croatian sort order of Windows-1250 text, letter by letter:
//   A B C Č Ć D Đ E F G H I J K L M N O P Q R S Š T U V W X Y Z Ž
// Digraphs (dž, lj, nj) are not treated as single letters. Letters with other marks sort
// as their base letter (Á Ä Ą as A, Ł Ľ Ĺ as L, Ś Ş and ß as S, Ź Ż as Z, ...). Bytes up
// to '@' (controls, blank, digits, most punctuation) sort before the letters in code order;
// every other byte that is no letter sorts after Ž in code order.
//
// Ignoring case this is exactly the order of the MariaDB collation cp1250_croatian_ci, so
// keys kept outside the database sort and match as the server's do: texts are compared as
// if the shorter one were padded with blanks, which makes trailing blanks irrelevant (and a
// control character at the end of a text sort before the end of a shorter one). Texts that
// differ only in case or in the marks of non-Croatian letters compare equal.
//
// With case respected the order is the same, and texts that it finds equal are then told
// apart by their bytes (so "A" < "a" and "E" < "É", with "a" still before "B").

#include <string_view>

namespace rt {

// Negative, 0 or positive as `a` sorts before, with or after `b`.
int compareCroatian(std::string_view a, std::string_view b, bool ignoreCase) noexcept;

} // namespace rt
