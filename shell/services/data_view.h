#pragma once

// PRIKAZPODATAKA: the data view of a printed list. It shows the rows that the caller has put
// into QXPODACI, under the column layout saved under `layout` and headed by QXIPIS, modally on
// the caller's thread, and returns when the user closes it.
//
// The report subsystem builds the view and makes it known here:
//
//     shell::registerDataView([](std::string_view layout) { ... });
//
// Until it does, the caller's user sees the window catalogue's "not available yet" message.

#include <functional>
#include <string_view>

namespace shell {

using DataViewProcedure = std::function<void(std::string_view layout)>;

void registerDataView(DataViewProcedure procedure);

} // namespace shell

void PRIKAZPODATAKA(std::string_view layout);
