#pragma once

// VRATIBROJMOBA: a mobile number as people type it, turned into the form that the SMS gateway
// takes ("385" and the national number without its leading 0), or the empty text when it is
// not a mobile number. The SMS invitation form and the report menu's fill of the SMS list use
// it.
//
//   "+385 91 234 5678" -> "385912345678"      "091/234-567" -> "38591234567"
//   "01 2345 678"      -> ""  (too short: a landline)
//
// The rule: the text without surrounding blanks loses a leading "385", then "+385", then
// "3850", then "+3850"; then up to two leading characters that are not "9"; what is left gives
// its digits (from its first 19 characters); "385" and those digits make the number, which
// must be 11 or 12 characters long.

#include <string>
#include <string_view>

std::string VRATIBROJMOBA(std::string_view XMOBITEL);
