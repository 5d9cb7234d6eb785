#pragma once

// The collations under which the native driver keeps its keys: Croatian order of
// Windows-1250 text (see runtime/core/croatian_collation.h), with trailing blanks ignored.

#include <string_view>

namespace rt::data::sqlite {
class Database;
}

namespace rt::data::native {

// Key components that compare without regard to case.
inline constexpr std::string_view collationIgnoringCase = "HR_CI";
// Key components that compare with regard to case.
inline constexpr std::string_view collationRespectingCase = "HR_CS";

// Registers both collations on the connection. Every connection to a native file needs
// them before it touches a key.
void registerCollations(sqlite::Database& database);

} // namespace rt::data::native
