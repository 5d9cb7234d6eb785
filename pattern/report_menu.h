#pragma once

// The report menu ISPISI as the print buttons of the lists call it: on the list's own thread,
// waiting until it closes. The menu belongs to the report subsystem, which makes itself known
// to the window catalog of the shell under its name; until it does, the catalog tells the
// user that the window is not available yet.

namespace pattern {

void callReportMenu();

} // namespace pattern
