#pragma once

// The data view of the report subsystem as other windows open it: with a layout key and a
// method (see PRIKAZPODATAKA), on the caller's thread, returning when the user closes it. The
// report subsystem makes it known here; until it does, the call says that the window is not
// available.

#include <cstdint>
#include <functional>
#include <string_view>

namespace shell {

using DataViewProcedure = std::function<void(std::string_view key, std::int32_t metoda)>;

void registerDataView(DataViewProcedure procedure);

// Opens the data view over the rows of QXPODACI under the layout `key`.
void callDataView(std::string_view key, std::int32_t metoda = 0);

} // namespace shell
