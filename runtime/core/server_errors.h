#pragma once

// The database server's common errors in the person's words (cp1250), one table for every
// place that shows one; the server's number stays with the text wherever it is shown.
//
//   serverErrorText(1205, "Lock wait timeout exceeded; ...")
//       -> "Podatke koje spremate upravo mijenja druga radna stanica; ..."

#include <optional>
#include <string>
#include <string_view>

namespace rt {

// The text for the server's error `code`, or nothing for an error the table does not hold. A
// duplicate key keeps the key and the value that the server's own text names.
std::optional<std::string> serverErrorText(long code, std::string_view serverText);

} // namespace rt
