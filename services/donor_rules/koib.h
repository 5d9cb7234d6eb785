#pragma once

// KOIB: the check of an OIB, the 11-digit Croatian personal identification number, by
// ISO 7064 MOD 11,10.

#include <cstdint>
#include <string_view>

// 0 when `oib` is a valid OIB, 1 when it is not. With `tellUser` 1 a wrong OIB shows what is
// wrong (too short, or a wrong check digit) in a message box captioned "Kontrola"; with 0 (the
// default) the check is silent.
//
// The text must hold at least 11 characters once its leading and trailing blanks are removed.
// Then its characters 1 to 11 as passed are taken (a leading blank moves every position by
// one; characters after the eleventh are ignored); a character among the first ten that is
// not a digit counts as 0, and the eleventh must be the check digit.
std::int32_t KOIB(std::string_view oib, std::int32_t tellUser = 0);

// The check digit of ten digit values (each 0 to 9) by ISO 7064 MOD 11,10; a computed 10
// counts as 0.
int oibCheckDigit(const int (&digits)[10]);
