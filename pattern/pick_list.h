#pragma once

// A register list called as a pick list (request 4) on the calling thread, by its name in the
// window catalogue: the chosen row then stands in the thread's record buffer of its table.

#include <string_view>

namespace pattern {

// True when the user chose a row; false when the list was closed without a choice (or is not
// built yet, which the catalogue tells the user). The request and answer variables are left
// cleared.
bool pickFrom(std::string_view listName);

} // namespace pattern
