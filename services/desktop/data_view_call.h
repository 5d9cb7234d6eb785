#pragma once

// The data view of the report subsystem as other windows open it: with a layout key, a
// method (see PRIKAZPODATAKA) and the fill that reads the list's rows while the view shows them
// (none: the rows are in QXPODACI), on the caller's thread, returning when the user closes it.
// The report subsystem makes it known here; until it does, the call says that the window is not
// available.

#include "services/desktop/list_fill.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace shell {

using DataViewProcedure =
    std::function<void(std::string_view key, std::int32_t metoda, ListFill fill)>;

void registerDataView(DataViewProcedure procedure);

// Opens the data view over the rows of QXPODACI, and those that `fill` reads, under the layout
// `key`.
void callDataView(std::string_view key, std::int32_t metoda = 0, ListFill fill = {});

} // namespace shell
