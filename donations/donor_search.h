#pragma once

// ODABIRDAVATELJA: the donor that the user means by what was typed into the search text of a
// donation. A number that names exactly one donor is taken at once; any other text of at
// least three characters is looked for in every donor's surname, first name and OIB, and the
// donors found are offered in a list. Runs modally on the caller's thread.
//
//   const std::int32_t donor = ODABIRDAVATELJA(typed);   // 0: none chosen
//
// The typed text is a value of the statements, never part of their text: a quote, a percent
// sign or a backslash in it is looked for as it stands.

#include <cstdint>
#include <string_view>

std::int32_t ODABIRDAVATELJA(std::string_view XTRAZI);
