#pragma once

// A register called as a pick list (request 4) on the calling thread, reached by its name in
// the window catalogue: true when the user chose a row, which then stands in the record buffer
// of the register's table. The answer is set back to "cancelled" afterwards, so that the
// caller's own answer is not taken for it.

#include <string_view>

namespace donations {

bool pickFrom(std::string_view window);

} // namespace donations
